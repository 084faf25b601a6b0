// LayoutElement: sizes a layout group asks for on behalf of its object. A negative value means
// "not set" (the element's own rectangle size is used).
#pragma once

#include "platform/object/Component.h"

namespace Platform {

class LayoutElement : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] float PreferredHeight() const { return _preferredHeight; }
    void SetPreferredHeight(float h) { _preferredHeight = h; }
    [[nodiscard]] float PreferredWidth() const { return _preferredWidth; }
    void SetPreferredWidth(float w) { _preferredWidth = w; }
    /// Left out of its parent's layout altogether.
    [[nodiscard]] bool IgnoreLayout() const { return _ignoreLayout; }
    void SetIgnoreLayout(bool on) { _ignoreLayout = on; }

private:
    float _preferredHeight = -1.f;
    float _preferredWidth = -1.f;
    bool _ignoreLayout = false;
};

}  // namespace Platform
