// Level: the root component of every level scene. On its first frame it counts the level's zombies,
// hands the count to the progression, builds the level's navigation surface and tells the world
// once its scene is registered as loaded. It also names the loot its zombies drop.
#pragma once

#include "core/runtime/pools/PoolEnums.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class Level : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_botsContainer", &Level::_botsContainer).Field("_moneyPoolType", &Level::_moneyPoolType);
    }

    /// The number of zombies under parent: each direct child (inactive ones too) that carries a Bot
    /// counts once and is not looked into; other children are searched in turn.
    [[nodiscard]] static int FindBot(const Platform::Transform& parent);

    /// The root of the level's zombies.
    [[nodiscard]] Platform::SceneObject* BotsContainer() const { return _botsContainer.Get(); }
    /// The loot pool the world's money dropper uses while this level plays.
    [[nodiscard]] Core::PoolEnums::Money MoneyPoolType() const { return _moneyPoolType; }

    void OnStart() override;

private:
    Platform::Routine WaitSceneLoaded();

    Platform::Ref<Platform::SceneObject> _botsContainer;
    Core::PoolEnums::Money _moneyPoolType = Core::PoolEnums::Money::Bone;
};

}  // namespace Crushline
