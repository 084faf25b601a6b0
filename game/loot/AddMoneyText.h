// AddMoneyText: the pooled "+N" that rises above the vehicle when a sale is paid. It fades in,
// holds, fades out while it rises, and goes back to its pool when the rise ends.
#pragma once

#include "core/runtime/pools/PoolableElement.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/TextMesh.h"

namespace Crushline {

class AddMoneyText : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_text", &AddMoneyText::_text).Field("_shadow", &AddMoneyText::_shadow);
    }

    /// Height above the vehicle where the text starts, how far it rises and in how many seconds.
    static constexpr float StartHeight = 4.f;
    static constexpr float RiseHeight = 1.f;
    static constexpr float RiseSeconds = 0.7f;
    /// Largest horizontal offset from the vehicle (world units).
    static constexpr float MaxOffset = 1.25f;

    /// Shows "+count" above the vehicle (a small random offset keeps a burst apart), rising by 1
    /// over 0.7 s and returning to its pool at the end.
    void StartEffect(int count);

    [[nodiscard]] Platform::TextMesh* Text() const { return _text.Get(); }
    /// The dark copy drawn just behind the text so that it reads on the light platform (optional;
    /// it takes the text's words and fades with it).
    [[nodiscard]] Platform::TextMesh* Shadow() const { return _shadow.Get(); }
    /// Tests and code-built texts.
    void EditorSetup(Platform::Ref<Platform::TextMesh> text, Platform::Ref<Platform::TextMesh> shadow = {}) {
        _text = text;
        _shadow = shadow;
    }

private:
    Platform::Ref<Platform::TextMesh> _text;
    Platform::Ref<Platform::TextMesh> _shadow;
    Platform::Ref<Core::PoolableElement> _poolableElement;
};

}  // namespace Crushline
