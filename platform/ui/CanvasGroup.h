// CanvasGroup: alpha, interactable and hit-blocking for a whole subtree. Values multiply (alpha)
// and combine (the flags) with every group above, unless a group ignores its parents.
#pragma once

#include "platform/object/Component.h"

namespace Platform {

class SceneObject;

class CanvasGroup : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] float Alpha() const { return _alpha; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    [[nodiscard]] bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    /// When false, the elements below take no pointer hits (the pointer falls through).
    [[nodiscard]] bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    [[nodiscard]] bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool on) { _ignoreParentGroups = on; }

    /// The combined state of every enabled group on the object and above it.
    struct Effective {
        float Alpha = 1.f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    [[nodiscard]] static Effective Of(const SceneObject& object);

private:
    float _alpha = 1.f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Platform
