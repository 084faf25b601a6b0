// AddMoneyText: the pooled "+N" above the vehicle that counts a sale. It fades in, and while the
// sale goes on each later sum is added to the number it shows; once no sum has come for a short
// hold it rises, fades out and goes back to its pool at the end of the rise. One text per sale
// reads where a text per short window of sales piled up in one spot.
#pragma once

#include "core/runtime/pools/PoolableElement.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Ease.h"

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
    /// Seconds of the fade in at the start and of the fade out at the end of the rise.
    static constexpr float FadeSeconds = 0.15f;
    /// Seconds the text waits, still, after the last sum added to it (or after its fade in) before
    /// it rises away.
    static constexpr float HoldSeconds = 0.4f;

    /// Shows "+count" above the vehicle (a small random offset), fading in; it then counts until
    /// the hold runs out without a further sum.
    void StartEffect(int count);
    /// Adds a later sum of the same sale: the number grows and the hold starts again. Returns
    /// false (and changes nothing) once the text has begun to rise away or is not showing.
    bool AddToCount(int count);
    /// True from StartEffect until the text begins to rise away: sums can still be added.
    [[nodiscard]] bool IsCounting() const { return _counting && IsActiveAndEnabled(); }
    /// The money the text shows.
    [[nodiscard]] int Count() const { return _count; }

    /// Ends the hold on game time and starts the rise.
    void OnFrame() override;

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
    void ShowCount();
    void SetAlpha(float alpha);
    void FadeTo(float alpha, float delay, Platform::Ease ease);
    void RiseAway();

    Platform::Ref<Platform::TextMesh> _text;
    Platform::Ref<Platform::TextMesh> _shadow;
    Platform::Ref<Core::PoolableElement> _poolableElement;
    int _count = 0;
    bool _counting = false;
    float _holdLeft = 0.f;
};

}  // namespace Crushline
