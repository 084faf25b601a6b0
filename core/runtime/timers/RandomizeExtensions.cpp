/*
 * Reduces every range type to its two ends; only the int and float pair overloads draw from the
 * engine's generator.
 */
#include "core/runtime/timers/RandomizeExtensions.h"

#include "platform/loop/Random.h"

namespace Core {

int RandomizeExtensions::Randomize(int min, int max) {
    return Platform::Random::Range(min, max);
}
float RandomizeExtensions::Randomize(float min, float max) {
    return Platform::Random::Range(min, max);
}
int RandomizeExtensions::Randomize(Platform::Vec2Int range) {
    return Randomize(range.x, range.y);
}
float RandomizeExtensions::Randomize(Platform::Vec2 range) {
    return Randomize(range.x, range.y);
}
float RandomizeExtensions::Randomize(const MinMax& range) {
    return Randomize(range.Min, range.Max);
}
// Int ends select the int overload, so {1, 4} gives 1, 2 or 3.
int RandomizeExtensions::Randomize(const MinMaxInt& range) {
    return Randomize(range.Min, range.Max);
}

}  // namespace Core
