/*
 * Supplies the claim step that the rewards here build on: the star effect first, then OnClaimed,
 * so listeners run before a subclass has given its reward.
 */
#include "game/world/ProgressReward.h"

#include "core/runtime/pools/PoolEnums.h"
#include "core/runtime/pools/PoolsManager.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::ProgressReward);

namespace Crushline {

template <class E>
void ProgressReward::PlayEffect(E key, Platform::Vec3 position) {
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) return;
    (void)pools->GetPool(key).Get(std::function<void(Platform::SceneObject*)>(
        [&](Platform::SceneObject* o) { o->GetTransform().SetPosition(position); }));
}

// The template's body is in this file, so other files can link only to the key types instantiated
// here; a new one needs its own line.
template void ProgressReward::PlayEffect(Core::PoolEnums::FX_UI, Platform::Vec3);

void ProgressReward::ClaimReward(Platform::Vec3 progressBarStarPosition, Platform::Vec3) {
    PlayEffect(Core::PoolEnums::FX_UI::ProgressBarStarBrush, progressBarStarPosition);
    OnClaimed.Raise();
}

}  // namespace Crushline
