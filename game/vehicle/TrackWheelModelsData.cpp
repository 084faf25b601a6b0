/*
 * Flips through the models of one track by switching scene objects on and off, with Index as the
 * one record of which is shown.
 */
#include "game/vehicle/TrackWheelModelsData.h"

#include "platform/object/SceneObject.h"

namespace Crushline {

void TrackWheelModelsData::Reflect(Platform::TypeBuilder& b) {
    b.Field("Index", &TrackWheelModelsData::Index).Field("Models", &TrackWheelModelsData::Models);
}

namespace {
void Show(const Platform::Ref<Platform::SceneObject>& model, bool isShown) {
    if (Platform::SceneObject* m = model.Get()) m->SetActive(isShown);
}
}  // namespace

void TrackWheelModelsData::Reset() {
    for (size_t i = 0; i < Models.size(); ++i) Show(Models[i], static_cast<int>(i) == Index);
}

void TrackWheelModelsData::NextModel() {
    if (Models.empty()) return;
    const int count = static_cast<int>(Models.size());
    // An authored Index outside the list has no frame to hide; the next line brings it into range.
    if (Index >= 0 && Index < count) Show(Models[static_cast<size_t>(Index)], false);
    // With 4 frames, Index 3 wraps to 0, and -6 gives -5 % 4 = -1, then (-1 + 4) % 4 = 3.
    Index = ((Index + 1) % count + count) % count;
    Show(Models[static_cast<size_t>(Index)], true);
}

}  // namespace Crushline
