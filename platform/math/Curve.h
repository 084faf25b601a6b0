// Curve: an authored value over time, such as a speed over a boost's duration or a scale over a
// pop-in. Keys are (time, value) pairs with a tangent mode; between keys the value follows a cubic
// Hermite segment whose slopes the modes decide, so content never writes slopes by hand.
#pragma once

#include "platform/object/Reflection.h"

#include <span>
#include <string>
#include <vector>

namespace Platform {

/// How a key shapes the curve around it. Smooth: the slope through the neighbouring keys (flat at
/// the first and last key, so a two-key curve eases in and out). Linear: the key's slopes point
/// straight at its neighbours, so the segment between two linear keys is a straight line.
PLATFORM_ENUM(CurveTangent, Smooth, Linear)

struct CurveKey {
    /// Seconds (or whatever unit the curve's user evaluates it by).
    float Time = 0.f;
    float Value = 0.f;
    CurveTangent Tangent = CurveTangent::Smooth;

    static void Reflect(TypeBuilder& b) {
        b.Field("Time", &CurveKey::Time).Field("Value", &CurveKey::Value).Field("Tangent", &CurveKey::Tangent);
    }
};

class Curve {
public:
    /// A curve without keys; it evaluates to 0 everywhere.
    Curve() = default;
    /// Throws std::invalid_argument when the keys are not valid (see Problem).
    explicit Curve(std::vector<CurveKey> keys);

    /// Why keys cannot make a curve ("" when they can): each time and value must be finite and
    /// the times must increase strictly. `badKey` receives the index of the first faulty key.
    [[nodiscard]] static std::string Problem(std::span<const CurveKey> keys, size_t* badKey = nullptr);

    /// The value at `time`. Before the first key it holds the first key's value, after the last key
    /// the last key's value.
    [[nodiscard]] float Evaluate(float time) const;

    [[nodiscard]] const std::vector<CurveKey>& Keys() const { return _keys; }
    /// Replaces the keys; throws std::invalid_argument (keeping the old keys) when they are not valid.
    void SetKeys(std::vector<CurveKey> keys);
    [[nodiscard]] bool Empty() const { return _keys.empty(); }
    /// Time of the first and of the last key (0 for a curve without keys).
    [[nodiscard]] float StartTime() const { return _keys.empty() ? 0.f : _keys.front().Time; }
    [[nodiscard]] float EndTime() const { return _keys.empty() ? 0.f : _keys.back().Time; }

private:
    void ComputeSlopes();

    std::vector<CurveKey> _keys;
    // Per key: the slope arriving from the previous key and the slope leaving towards the next.
    std::vector<float> _inSlopes, _outSlopes;
};

}  // namespace Platform
