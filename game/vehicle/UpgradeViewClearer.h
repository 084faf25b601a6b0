// UpgradeViewClearer: in the upgrade view the camera looks at the parked vehicle from across the
// yard, and the zombies that keep chasing it walk into that line of sight. Every zombie standing
// between the camera and the vehicle has its renderers switched off until it steps out of the
// line or the view ends; nothing else about the zombie changes.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace Platform {
class Collider;
}

namespace Crushline {

class CameraController;

class UpgradeViewClearer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// True while this object's renderers are switched off because it stands in the way.
    [[nodiscard]] bool IsHidden(const Platform::SceneObject& object) const;

    void OnStart() override;
    void OnAfterFrame() override;
    void OnDisable() override;

private:
    struct HiddenRenderer {
        Platform::Ref<Platform::SceneObject> Owner;
        Platform::Ref<Platform::MeshRenderer> Renderer;
    };

    /// Whether the collider's zombie covers part of a sphere of `_vehicleRadius` about `target`
    /// seen from `eye`.
    [[nodiscard]] bool Blocks(const Platform::Collider& collider, Platform::Vec3 eye, Platform::Vec3 target) const;
    void Hide(Platform::SceneObject& owner);
    void ShowAll();

    Platform::Ref<CameraController> _cameraController;
    std::vector<std::string> _hideMask{"Bot"};
    /// Radius in metres of the vehicle as the view frames it, roller included.
    float _vehicleRadius = 1.6f;
    /// Height in metres above the vehicle's origin of the point the sight line aims at.
    float _vehicleSightHeight = 0.9f;

    uint32_t _mask = 0;
    bool _maskKnown = false;
    std::vector<Platform::Collider*> _found;
    std::vector<Platform::Ref<Platform::SceneObject>> _blocking;
    std::vector<HiddenRenderer> _hidden;
};

}  // namespace Crushline
