// FillIndicator: the cargo counter on the gameplay screen: "collected/capacity" over a filled bar,
// or "collected/" beside an infinity sign while the capacity is unlimited. Reaching the capacity
// shows the full notice once per filling and, the very first time, points the tutorial cursor at
// the sell house.
#pragma once

#include "core/ui/UiFader.h"
#include "game/screens/FullPopup.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Crushline {

class FillIndicator : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Seconds of an animated fill change.
    static constexpr float FillSeconds = 0.15f;

    /// Sets up the full notice and hides it at once. Called by the gameplay page.
    void Init();
    /// The capacity; redraws without animation.
    void SetData(int maxCount);
    /// Shows or hides the infinity sign and redraws.
    void SetUnlimitedCapacity(bool isEnable);
    /// The number collected; at the capacity the notice shows once per filling (in unlimited mode
    /// too) and the first filling ever points the tutorial cursor at the sell house.
    void SetValue(int collectedCount, bool isFillAnimation);
    /// Redraws the counter text and the bar.
    void UpdateVisual(bool isFillAnimation);

    /// The capacity shown; the cargo writes it directly when the capacity changes.
    int& MaxCount() { return _maxCount; }
    [[nodiscard]] int CollectedCount() const { return _collectedCount; }
    [[nodiscard]] bool IsFull() const { return _isFull; }
    [[nodiscard]] Core::UI::UiFader* Fader() const { return _fader.Get(); }
    [[nodiscard]] Platform::Text* Counter() const { return _counter.Get(); }
    [[nodiscard]] Platform::Image* Fill() const { return _fill.Get(); }
    [[nodiscard]] Crushline::FullPopup* FullPopup() const { return _fullPopup.Get(); }

    /// Tests and code-built screens.
    void EditorSetup(Platform::Ref<Platform::Image> fill, Platform::Ref<Platform::Text> counter,
                     Platform::Ref<Platform::SceneObject> infinityImage, Platform::Ref<Core::UI::UiFader> fader,
                     Platform::Ref<Crushline::FullPopup> fullPopup);

private:
    void PointAtSellHouse();

    Platform::Ref<Platform::Image> _fill;
    Platform::Ref<Platform::Text> _counter;
    Platform::Ref<Platform::SceneObject> _infinityImage;
    Platform::Ref<Core::UI::UiFader> _fader;
    Platform::Ref<Crushline::FullPopup> _fullPopup;
    int _maxCount = 0;
    int _collectedCount = 0;
    bool _isUnlimitedCapacity = false;
    bool _isFull = false;
};

}  // namespace Crushline
