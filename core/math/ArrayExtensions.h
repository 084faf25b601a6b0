// ArrayExtensions: the fixed-length array operations of the framework, on std::vector. The operations
// that change the length work on the caller's array in place (the array is "replaced" by one of the
// new length). Operations on an empty array, or at an index past its end, return T{} and change nothing.
#pragma once

#include "core/math/ListExtensions.h"

#include <concepts>
#include <stdexcept>
#include <string>
#include <vector>

namespace Core {

class ArrayExtensions {
public:
    /// length - 1 (-1 when empty).
    template <class T>
    [[nodiscard]] static int LastIndex(const std::vector<T>& array) {
        return ListExtensions::LastIndex(array);
    }
    /// Appends element.
    template <class T>
    static std::vector<T>& Add(std::vector<T>& array, T element) {
        array.push_back(std::move(element));
        return array;
    }
    /// Appends every item of `elements`, in order.
    template <class T>
    static std::vector<T>& AddRange(std::vector<T>& array, const std::vector<T>& elements) {
        const std::vector<T> copy = elements;  // the array may be appended to itself
        array.insert(array.end(), copy.begin(), copy.end());
        return array;
    }
    /// Inserts element before position index (0..length); another index throws std::out_of_range.
    template <class T>
    static std::vector<T>& Insert(std::vector<T>& array, int index, T element) {
        if (index < 0 || index > static_cast<int>(array.size()))
            throw std::out_of_range("ArrayExtensions::Insert: index " + std::to_string(index) + " is outside 0.." +
                                    std::to_string(array.size()));
        array.insert(array.begin() + index, std::move(element));
        return array;
    }
    /// Removes the element at index; an index outside the array changes nothing.
    template <class T>
    static std::vector<T>& RemoveAt(std::vector<T>& array, int index) {
        if (index >= 0 && index < static_cast<int>(array.size())) array.erase(array.begin() + index);
        return array;
    }
    /// Removes the first element equal to element, if any.
    template <class T>
    static std::vector<T>& Remove(std::vector<T>& array, const T& element) {
        for (auto it = array.begin(); it != array.end(); ++it) {
            if (*it == element) {
                array.erase(it);
                break;
            }
        }
        return array;
    }
    /// Makes the array empty.
    template <class T>
    static std::vector<T>& Clear(std::vector<T>& array) {
        array.clear();
        return array;
    }
    /// Returns and removes the element at index; an index outside the array returns T{}.
    template <class T>
    static T GetAndRemove(std::vector<T>& array, int index) {
        return ListExtensions::GetAndRemove(array, index);
    }
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& array) {
        return ListExtensions::GetRandomAndRemove(array);
    }
    template <class T>
    static T GetLastAndRemove(std::vector<T>& array) {
        return ListExtensions::GetLastAndRemove(array);
    }
    template <class T>
    static T GetFirstAndRemove(std::vector<T>& array) {
        return ListExtensions::GetAndRemove(array, 0);
    }
    template <class T>
    [[nodiscard]] static T GetRandom(const std::vector<T>& array) {
        return ListExtensions::GetRandom(array);
    }
    template <class T>
    [[nodiscard]] static T GetLast(const std::vector<T>& array) {
        return ListExtensions::GetLast(array);
    }
    /// Shuffles in place (a fresh clock-seeded generator per call); returns the same array.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& array) {
        return ListExtensions::Shuffle(array);
    }
    /// For components of type P, the component of type T on each one's object (null where there is none).
    template <class T, class P>
    [[nodiscard]] static std::vector<T*> GetComponents(const std::vector<P*>& array) {
        std::vector<T*> found;
        found.reserve(array.size());
        for (P* c : array) found.push_back(c ? c->template GetComponent<T>() : nullptr);
        return found;
    }
    /// Calls action(element) or action(element, index) for each element in order; returns the array.
    template <class T, class F>
    requires std::invocable<F&, T&> || std::invocable<F&, T&, int>
    static std::vector<T>& ForEach(std::vector<T>& array, F action) {
        for (size_t i = 0; i < array.size(); ++i) {
            if constexpr (std::invocable<F&, T&, int>)
                action(array[i], static_cast<int>(i));
            else
                action(array[i]);
        }
        return array;
    }
};

}  // namespace Core
