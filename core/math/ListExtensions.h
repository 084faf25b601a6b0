// ListExtensions: taking, picking and shuffling elements of a growable list, in place. Operations on an
// empty list, or at an index past its end, return the element type's empty value (T{}: null for
// pointers and handles, the zero vector for vectors) and change nothing.
#pragma once

#include "platform/loop/Random.h"
#include "platform/object/SceneObject.h"

#include <chrono>
#include <random>
#include <utility>
#include <vector>

namespace Core {

class ListExtensions {
public:
    /// count - 1 (-1 when empty).
    template <class T>
    [[nodiscard]] static int LastIndex(const std::vector<T>& list) {
        return static_cast<int>(list.size()) - 1;
    }
    /// Removes and returns the element at index; an index outside the list returns T{}.
    template <class T>
    static T GetAndRemove(std::vector<T>& list, int index) {
        if (index < 0 || index >= static_cast<int>(list.size())) return T{};
        T value = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
        return value;
    }
    /// An element at a random index (the engine's generator); T{} when empty.
    template <class T>
    [[nodiscard]] static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Platform::Random::Range(0, static_cast<int>(list.size())))];
    }
    /// Removes and returns an element at a random index; T{} when empty.
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list) {
        if (list.empty()) return T{};
        return GetAndRemove(list, Platform::Random::Range(0, static_cast<int>(list.size())));
    }
    /// The last element; T{} when empty.
    template <class T>
    [[nodiscard]] static T GetLast(const std::vector<T>& list) {
        return list.empty() ? T{} : list.back();
    }
    /// Removes and returns the last element; T{} when empty.
    template <class T>
    static T GetLastAndRemove(std::vector<T>& list) {
        return GetAndRemove(list, LastIndex(list));
    }
    /// Shuffles in place with a fresh generator seeded from the clock (for n from the count down to 2,
    /// swap element n-1 with a random one of 0..n-1); returns the same list.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        std::mt19937 generator(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        for (size_t n = list.size(); n >= 2; --n) {
            std::uniform_int_distribution<size_t> pick(0, n - 1);
            std::swap(list[pick(generator)], list[n - 1]);
        }
        return list;
    }
    /// Each scene object's component of type T, in order (null where there is none or no object).
    template <class T>
    [[nodiscard]] static std::vector<T*> GetComponents(const std::vector<Platform::SceneObject*>& list) {
        std::vector<T*> found;
        found.reserve(list.size());
        for (Platform::SceneObject* o : list) found.push_back(o ? o->GetComponent<T>() : nullptr);
        return found;
    }
    /// Overwrites the first element equal to `element` with it, or appends it; returns the same list.
    template <class T>
    static std::vector<T>& ChangeOrAdd(std::vector<T>& list, const T& element) {
        for (T& existing : list) {
            if (existing == element) {
                existing = element;
                return list;
            }
        }
        list.push_back(element);
        return list;
    }
};

}  // namespace Core
