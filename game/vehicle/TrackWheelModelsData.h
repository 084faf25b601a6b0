// TrackWheelModelsData: the frames of one caterpillar track, of which exactly one is shown. The
// track seems to run as the frames are cycled.
#pragma once

#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"

#include <vector>

namespace Platform {
class SceneObject;
}

namespace Crushline {

struct TrackWheelModelsData {
    static void Reflect(Platform::TypeBuilder& b);

    /// The frame shown, an index into Models.
    int Index = 0;
    /// The frames; authored non-empty.
    std::vector<Platform::Ref<Platform::SceneObject>> Models;

    /// Shows frame Index and hides the others (Index does not change).
    void Reset();
    /// Hides frame Index, moves Index to the next frame (the last wraps to 0) and shows it.
    void NextModel();
};

}  // namespace Crushline
