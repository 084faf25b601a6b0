// Popup: a page whose panel (the menu) slides in from an edge of the screen and back out, with an
// optional background that fades with it and close buttons that hide it. The popup's canvas group
// takes no input while the menu moves.
#pragma once

#include "core/ui/Page.h"
#include "core/ui/UiFader.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace Core::UI {

class Popup : public Page {
public:
    static void Reflect(Platform::TypeBuilder& b);

    void Init() override;
    void Show(bool isInst) override;
    void Hide(bool isInst) override;
    /// Moves the menu in (isShow) or out, at once or animated; the latest call wins.
    void SetVisible(bool isShow, bool isInst);
    /// Chooses the exit edge by index: 0 up, 1 left, 2 right, 3 down.
    void OnChangeDiraction(int i);

    /// The menu's authored (shown) anchored position, taken in Init.
    [[nodiscard]] Platform::Vec2 StartMenuAnchoredPosition() const { return _startMenuAnchoredPosition; }
    [[nodiscard]] Platform::Vec2 CanvasSize() const { return _canvasSize; }
    [[nodiscard]] UiFader* BackgroundFader() const { return _backgroundFader.Get(); }

    /// Authoring and tests: the menu, background and close buttons.
    void EditorSetup(Platform::UiRect* menu, Platform::UiRect* background,
                     std::vector<Platform::Ref<Platform::Button>> closeButtons);
    /// Authoring and tests: the direction flags.
    void EditorSetDirections(bool up, bool left, bool right, bool down);
    /// Authoring and tests: easings and slide length.
    void EditorSetMotion(Platform::Ease inEase, Platform::Ease outEase, float durationShowing);

protected:
    Platform::Ease _inEase = Platform::Ease::OutBack;
    Platform::Ease _outEase = Platform::Ease::InBack;
    float _durationShowing = 0.4f;
    std::vector<Platform::Ref<Platform::Button>> _closeButtons;
    Platform::Ref<Platform::UiRect> _background;
    Platform::Ref<Platform::UiRect> _menu;
    bool _isUpMove = false;
    bool _isLeftMove = false;
    bool _isRightMove = false;
    bool _isDownMove = true;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::Ref<UiFader> _backgroundFader;
    Platform::Vec2 _startMenuAnchoredPosition{0, 0};
    Platform::Vec2 _canvasSize{0, 0};
};

}  // namespace Core::UI
