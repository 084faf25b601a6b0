/*
 * Hands out slots in a growing table and checks handles against each slot's generation. Add takes
 * a freed slot or appends one, Kill makes the handle resolve to null while the slot stays taken,
 * and Release bumps the generation and frees the slot.
 */
#include "platform/object/Handle.h"

#include <cassert>
#include <vector>

namespace Platform {
namespace {

using Slot = Detail::RegistrySlot;

struct Table {
    std::vector<Slot> Slots{Slot{}};  // slot 0 is never used, so {0, 0} stays the null handle
    std::vector<uint32_t> Free;
    size_t Live = 0;
    Table() { Publish(); }
    // Handles read after the table is gone (objects torn down at exit) resolve to null.
    ~Table() { Detail::Registry = {}; }
    void Publish() const { Detail::Registry = {Slots.data(), Slots.size()}; }
};

Table& GetTable() {
    static Table table;
    return table;
}

}  // namespace

Handle ObjectRegistry::Add(EngineObject* object) {
    Table& t = GetTable();
    uint32_t index;
    if (!t.Free.empty()) {
        index = t.Free.back();
        t.Free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.Slots.size());
        t.Slots.push_back({});
        // Growing may have moved the vector's storage, so the view needs the new pointer and
        // count.
        t.Publish();
    }
    Slot& s = t.Slots[index];
    s.Object = object;
    s.Alive = true;
    s.Used = true;
    ++t.Live;
    return {index, s.Generation};
}

void ObjectRegistry::Kill(Handle handle) {
    Table& t = GetTable();
    if (handle.Index >= t.Slots.size()) return;
    Slot& s = t.Slots[handle.Index];
    if (s.Generation == handle.Generation) s.Alive = false;
}

void ObjectRegistry::Release(Handle handle) {
    Table& t = GetTable();
    if (handle.Index == 0 || handle.Index >= t.Slots.size()) return;
    Slot& s = t.Slots[handle.Index];
    // Ignores stale handles and repeated releases, which would otherwise put the slot on the free
    // list twice.
    if (s.Generation != handle.Generation || !s.Used) return;
    s.Object = nullptr;
    s.Alive = false;
    s.Used = false;
    // Makes old handles stale: {5, 1} stops matching once slot 5 is at generation 2. Wrapping
    // skips 0, which marks a null handle.
    if (++s.Generation == 0) s.Generation = 1;
    t.Free.push_back(handle.Index);
    --t.Live;
}

size_t ObjectRegistry::LiveCount() {
    return GetTable().Live;
}

}  // namespace Platform
