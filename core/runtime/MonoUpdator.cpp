#include "core/runtime/MonoUpdator.h"

#include "platform/loop/Engine.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Core {
namespace {

// A handle, so the instance reads null once its object is destroyed (or its engine is gone).
Platform::Ref<MonoUpdator>& LiveInstance() {
    static Platform::Ref<MonoUpdator> instance;
    return instance;
}

}  // namespace

MonoUpdator* MonoUpdator::Instance() { return LiveInstance().Get(); }

void MonoUpdator::OnCreate() {
    if (MonoUpdator* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    LiveInstance() = this;
    GetObject().KeepAcrossSceneLoads();
}

}  // namespace Core

PLATFORM_REGISTER_TYPE(Core::MonoUpdator);
