/*
 * Turns a list of keys into a piecewise cubic Hermite curve. SetKeys() checks the keys, stores
 * them and then computes their slopes, so Evaluate() can rely on strictly increasing times and on
 * slope lists as long as the key list.
 */
#include "platform/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::CurveKey);

Curve::Curve(std::vector<CurveKey> keys) {
    SetKeys(std::move(keys));
}

std::string Curve::Problem(std::span<const CurveKey> keys, size_t* badKey) {
    for (size_t i = 0; i < keys.size(); ++i) {
        // Written before the checks, so it means something only when a problem text is returned;
        // for valid keys it ends at the last index.
        if (badKey) *badKey = i;
        if (!std::isfinite(keys[i].Time) || !std::isfinite(keys[i].Value))
            return "key " + std::to_string(i) + " has a time or value that is not a finite number";
        // Equal times are refused too, because the slopes divide by the time between keys.
        if (i > 0 && !(keys[i].Time > keys[i - 1].Time))
            return "key times must increase: key " + std::to_string(i) + " at " + std::to_string(keys[i].Time) +
                   " does not come after " + std::to_string(keys[i - 1].Time);
    }
    return {};
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
    // Checking before the move is what leaves the old keys in place when this throws.
    if (std::string problem = Problem(keys); !problem.empty()) throw std::invalid_argument("Curve: " + problem);
    _keys = std::move(keys);
    ComputeSlopes();
}

void Curve::ComputeSlopes() {
    const size_t n = _keys.size();
    _inSlopes.assign(n, 0.f);
    _outSlopes.assign(n, 0.f);
    auto slope = [&](size_t a, size_t b) {
        return (_keys[b].Value - _keys[a].Value) / (_keys[b].Time - _keys[a].Time);
    };
    for (size_t i = 0; i < n; ++i) {
        // For keys (0, 0), (1, 2) and (3, 4) a Linear middle key gets slopes 2 and 1, a Smooth one
        // 4/3 on both sides. Slopes without a neighbour stay 0.
        if (_keys[i].Tangent == CurveTangent::Linear) {
            if (i > 0) _inSlopes[i] = slope(i - 1, i);
            if (i + 1 < n) _outSlopes[i] = slope(i, i + 1);
        } else if (i > 0 && i + 1 < n) {
            _inSlopes[i] = _outSlopes[i] = slope(i - 1, i + 1);
        }
    }
}

float Curve::Evaluate(float time) const {
    if (_keys.empty()) return 0.f;
    // Written as a negation so that a NaN time also ends here and not in the search.
    if (!(time > _keys.front().Time)) return _keys.front().Value;
    if (time >= _keys.back().Time) return _keys.back().Value;
    // The segment whose end is the first key after `time`.
    const size_t b = static_cast<size_t>(
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const CurveKey& k) { return t < k.Time; }) -
        _keys.begin());
    // The two returns above guarantee a key on either side of the time.
    const size_t a = b - 1;
    const float dt = _keys[b].Time - _keys[a].Time;
    const float s = (time - _keys[a].Time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are per unit of time, hence the factor dt. Smooth keys (0, 0) and (2, 10) at time 0.5
    // give s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * _keys[a].Value + h10 * dt * _outSlopes[a] + h01 * _keys[b].Value + h11 * dt * _inSlopes[b];
}

}  // namespace Platform
