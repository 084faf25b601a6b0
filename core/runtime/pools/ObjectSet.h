// ObjectSet: a set of scene objects keyed by handle, with constant-time add, remove and membership
// and insertion-ordered iteration (removal swaps the last entry in). Entries of destroyed objects
// stay until removed and read null.
#pragma once

#include "platform/object/Handle.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <cstddef>
#include <vector>

namespace Core {

class ObjectSet {
public:
    /// Adds the object; false when it was already there.
    bool Add(Platform::Handle object);
    /// Removes the object; false when it was not there.
    bool Remove(Platform::Handle object);
    /// Makes room for `count` entries, so that adds up to that size take no memory.
    void Reserve(size_t count);
    [[nodiscard]] bool Contains(Platform::Handle object) const;
    [[nodiscard]] size_t Size() const { return _items.size(); }
    /// The same as Size.
    [[nodiscard]] size_t Count() const { return _items.size(); }
    [[nodiscard]] bool Empty() const { return _items.empty(); }
    /// The entries in iteration order (a copy is safe to walk while the set changes).
    [[nodiscard]] const std::vector<Platform::Ref<Platform::SceneObject>>& Items() const { return _items; }

private:
    // The index from handle to position in _items is an open-addressing table (linear probing, at
    // most half full): pooled objects come and go every frame, and a node-based map would take
    // memory from the heap on every add.
    struct Slot {
        Platform::Handle Key;  // null: empty
        size_t Item = 0;
    };
    [[nodiscard]] size_t Probe(Platform::Handle object) const;
    void Rehash(size_t slotCount);

    std::vector<Platform::Ref<Platform::SceneObject>> _items;
    std::vector<Slot> _slots;
};

}  // namespace Core
