// IWheels: one wheel set of the vehicle (turning wheels, model-cycling tracks, scrolling tracks).
// The car shows the set of its speed level and animates it while it drives.
#pragma once

namespace Crushline {

class IWheels {
public:
    virtual ~IWheels() = default;
    /// Prepares the set; called each time it is selected.
    virtual void Init() = 0;
    /// Animates the set for `speed`: the distance driven in this physics step, in world units.
    virtual void Rotate(float speed) = 0;
    /// Forgets the trails drawn behind the wheels (after the vehicle was placed).
    virtual void ClearTrails() = 0;
    /// Shows or hides the set's scene object.
    virtual void SetSelection(bool isSelected) = 0;
};

}  // namespace Crushline
