// IInteractable: something the vehicle drives into and out of (a platform house, a booster). The
// vehicle's trigger volume calls it for colliders tagged "Interactable".
#pragma once

namespace Crushline {

class IInteractable {
public:
    virtual ~IInteractable() = default;
    /// The vehicle has entered the object's trigger volume.
    virtual void StartInteract() = 0;
    /// The vehicle has left it.
    virtual void StopInteract() = 0;
};

}  // namespace Crushline
