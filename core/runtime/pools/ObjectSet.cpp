/*
 * Keeps a dense array of object references next to a hash table that maps each handle to its index
 * in that array. Adding, removing and looking up all find their slot through Probe, which ends
 * only at a match or an empty slot, so growth happens before the table passes half full. Both
 * structures must change together, because a slot's Item is an index into the array.
 */
#include "core/runtime/pools/ObjectSet.h"

namespace Core {
namespace {

size_t HashOf(Platform::Handle h) {
    // The shifts fold the generation from the upper half into the low bits, the only ones the mask
    // in Probe keeps.
    uint64_t x = (uint64_t(h.Generation) << 32) | h.Index;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return size_t(x);
}

}  // namespace

// Gives the slot that holds the handle, or the empty slot where it belongs. The table must be
// non-empty and a power of two in size: 16 slots give mask 15, so slot 15 wraps to 0.
size_t ObjectSet::Probe(Platform::Handle object) const {
    const size_t mask = _slots.size() - 1;
    size_t i = HashOf(object) & mask;
    while (!_slots[i].Key.IsNull() && !(_slots[i].Key == object)) i = (i + 1) & mask;
    return i;
}

bool ObjectSet::Contains(Platform::Handle object) const {
    return !object.IsNull() && !_slots.empty() && !_slots[Probe(object)].Key.IsNull();
}

void ObjectSet::Rehash(size_t slotCount) {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(slotCount, Slot{});
    for (const Slot& s : old)
        if (!s.Key.IsNull()) _slots[Probe(s.Key)] = s;
}

void ObjectSet::Reserve(size_t count) {
    _items.reserve(count);
    size_t slotCount = _slots.empty() ? 16 : _slots.size();
    while (count * 2 > slotCount) slotCount *= 2;
    if (slotCount != _slots.size()) Rehash(slotCount);
}

bool ObjectSet::Add(Platform::Handle object) {
    if (object.IsNull() || Contains(object)) return false;
    // Growth comes before Probe because it moves every slot. The ninth entry in 16 slots gives 18
    // > 16, so the table doubles to 32.
    if ((_items.size() + 1) * 2 > _slots.size()) Rehash(_slots.empty() ? 16 : _slots.size() * 2);
    _slots[Probe(object)] = {object, _items.size()};
    _items.push_back(Platform::Ref<Platform::SceneObject>::FromHandle(object));
    return true;
}

bool ObjectSet::Remove(Platform::Handle object) {
    if (object.IsNull() || _slots.empty()) return false;
    size_t hole = Probe(object);
    if (_slots[hole].Key.IsNull()) return false;
    const size_t slot = _slots[hole].Item;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    const size_t mask = _slots.size() - 1;
    // With two entries of home 3 in slots 3 and 4, removing the first moves the second back to 3;
    // an entry at home in slot 5 then stays.
    for (size_t next = (hole + 1) & mask; !_slots[next].Key.IsNull(); next = (next + 1) & mask) {
        const size_t home = HashOf(_slots[next].Key) & mask;
        // The entry at `next` may move into the hole when its home is not cyclically in (hole, next].
        const bool stays = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (stays) continue;
        _slots[hole] = _slots[next];
        hole = next;
    }
    _slots[hole] = Slot{};
    // The last entry fills the gap in the array, so its slot must be pointed at the new index.
    // This waits until the probe chains are whole again, since Probe has to find it.
    if (slot + 1 != _items.size()) {
        _items[slot] = _items.back();
        _slots[Probe(_items[slot].GetHandle())].Item = slot;
    }
    _items.pop_back();
    return true;
}

}  // namespace Core
