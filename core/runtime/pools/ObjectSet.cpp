#include "core/runtime/pools/ObjectSet.h"

namespace Core {

bool ObjectSet::Add(Platform::Handle object) {
    if (object.IsNull() || _index.contains(object)) return false;
    _index.emplace(object, _items.size());
    _items.push_back(Platform::Ref<Platform::SceneObject>::FromHandle(object));
    return true;
}

bool ObjectSet::Remove(Platform::Handle object) {
    auto it = _index.find(object);
    if (it == _index.end()) return false;
    const size_t slot = it->second;
    _index.erase(it);
    if (slot + 1 != _items.size()) {
        _items[slot] = _items.back();
        _index[_items[slot].GetHandle()] = slot;
    }
    _items.pop_back();
    return true;
}

}  // namespace Core
