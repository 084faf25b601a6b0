/*
 * Draws its values from one Mersenne Twister shared through Generator(), so a call of one method
 * shifts what the next call of another returns. Replaying a run therefore takes the same seed and
 * the same calls in the same order.
 */
#include "platform/loop/Random.h"

#include <cmath>
#include <random>

namespace Platform {
namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(0x43727573686c696eull);
    return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    uint64_t bits = Generator()() >> 40;
    return static_cast<float>(static_cast<double>(bits) / 16777215.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Subtracting in 64 bits keeps wide ranges from overflowing int: -2000000000 to 2000000000
    // spans 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    std::uniform_int_distribution<uint64_t> dist(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(dist(Generator())));
}

Vec2 Random::InsideUnitCircle() {
    // Area grows with the square of the radius, so the root spreads points evenly: a quarter of
    // them fall within radius 0.5.
    float r = std::sqrt(Value());
    float a = Range(0.f, 6.2831853f);
    return {r * std::cos(a), r * std::sin(a)};
}

Vec3 Random::OnUnitSphere() {
    float z = Range(-1.f, 1.f);
    float a = Range(0.f, 6.2831853f);
    // Rounding may push 1 - z * z just below 0, where the root would be NaN.
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace Platform
