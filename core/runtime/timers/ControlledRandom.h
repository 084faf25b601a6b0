// ControlledRandom<T>: picks elements of a list at random without repeating one until every element
// has been picked; then the next pass starts with the full list again.
#pragma once

#include "core/math/ListExtensions.h"

#include <vector>

namespace Core {

template <class T>
class ControlledRandom {
public:
    /// Copies the list; the copy is never changed.
    explicit ControlledRandom(std::vector<T> list) : _refList(std::move(list)), _workingList(_refList) {}

    /// An element not yet returned in this pass (T{} for an empty list).
    [[nodiscard]] T GetRandom() {
        T value = ListExtensions::GetRandomAndRemove(_workingList);
        if (_workingList.empty()) _workingList = _refList;
        return value;
    }

private:
    std::vector<T> _refList;
    std::vector<T> _workingList;
};

}  // namespace Core
