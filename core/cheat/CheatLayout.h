// CheatLayout: sizing for the cheat menu's stacked blocks. The UI's vertical layout places
// children from their heights but never sizes its own object, so a block that holds a stack is
// given the height of that stack here.
#pragma once

#include "platform/object/SceneObject.h"

namespace Core::Cheat {

class CheatLayout {
public:
    /// The height a vertical layout gives the object: its layout element's preferred height when
    /// set, else its rectangle's height; 0 for an object without a rectangle.
    [[nodiscard]] static float HeightOf(const Platform::SceneObject& object);
    /// Sets the object's height (layout element, else rectangle) to what its vertical layout's
    /// active children take, padding and spacing included. Returns that height; objects without
    /// a vertical layout are left alone and report their present height.
    static float FitHeight(Platform::SceneObject& object);
};

}  // namespace Core::Cheat
