/*
 * Claims the single-instance slot when the component is created; Instance reads that slot, and
 * Timer::StartTimer throws while it is empty.
 */
#include "core/runtime/timers/MonoUpdator.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/loop/Engine.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Core {
MonoUpdator* MonoUpdator::Instance() {
    return SingleInstance<MonoUpdator>::Get();
}

void MonoUpdator::OnCreate() {
    (void)SingleInstance<MonoUpdator>::Claim(*this, true);
}

}  // namespace Core

PLATFORM_REGISTER_TYPE(Core::MonoUpdator);
