// StartPlatform: the platform at the origin where the vehicle starts, sells and upgrades; its
// houses stand under one parent. Only the world's platform stays: a platform authored into a level
// scene for editing removes itself when the level plays in the world.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class StartPlatform : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_parentHouses", &StartPlatform::_parentHouses);
    }

    /// The object whose children are the houses.
    [[nodiscard]] Platform::SceneObject* ParentHouses() const { return _parentHouses.Get(); }

    /// Destroys its own scene object unless it is the world's platform.
    void OnStart() override;

private:
    Platform::Ref<Platform::SceneObject> _parentHouses;
};

}  // namespace Crushline
