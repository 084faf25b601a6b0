// KeepRoom: makes a list's capacity at least `count`, growing it at least twofold, so that room
// taken ahead (when objects are made, or for a whole burst) stays cheap over a run of calls.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Platform {

template <class T>
void KeepRoom(std::vector<T>& list, size_t count) {
    if (list.capacity() < count) list.reserve(std::max(count, list.capacity() * 2));
}

}  // namespace Platform
