#include "game/loot/MoneyDropper.h"

#include "core/runtime/pools/PoolsManager.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::MoneyDropper);

namespace Crushline {

void MoneyDropper::Init() {
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) throw std::runtime_error("MoneyDropper: no PoolsManager");
    _pool = &pools->GetPool(_poolType);
}

void MoneyDropper::ReturnAll() {
    if (Core::Pool* pool = _pool.Get()) pool->ReturnAll();
}

void MoneyDropper::ReturnAllActiveChilds() {
    Core::Pool* pool = _pool.Get();
    if (!pool) return;
    const auto items = pool->ActiveItems().Items();  // a copy: returning changes the set
    for (const Platform::Ref<Platform::SceneObject>& ref : items) {
        Platform::SceneObject* item = ref.Get();
        if (!item) continue;
        const Platform::Transform* parent = item->GetTransform().Parent();
        if (parent && &parent->GetObject() == &pool->GetObject()) pool->Return(*item);
    }
}

}  // namespace Crushline
