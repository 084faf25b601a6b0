/*
 * Folds the canvas groups from an object up to the top of its tree into one state, starting from
 * fully opaque, interactable and hit-blocking. Disabled groups are passed over.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/object/SceneObject.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::CanvasGroup);

void CanvasGroup::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_alpha", &CanvasGroup::_alpha)
        .Field("_interactable", &CanvasGroup::_interactable)
        .Field("_blocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("_ignoreParentGroups", &CanvasGroup::_ignoreParentGroups);
}

CanvasGroup::Effective CanvasGroup::Of(const SceneObject& object) {
    Effective e;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        bool stop = false;
        t->GetObject().ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.Enabled()) return;
            e.Alpha *= g._alpha;
            e.Interactable = e.Interactable && g._interactable;
            e.BlocksRaycasts = e.BlocksRaycasts && g._blocksRaycasts;
            // Only ends the climb after this object: its other groups still count. Alphas 0.5 here
            // and 0.5 above give 0.25, or 0.5 when this group ignores its parents.
            stop = stop || g._ignoreParentGroups;
        });
        if (stop) break;
    }
    return e;
}

}  // namespace Platform
