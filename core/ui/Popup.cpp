/*
 * Slides a menu rectangle between its authored position and a spot one canvas width or height
 * away. Init has to run first, because it stores the canvas group, the canvas size and the resting
 * position that SetVisible reads. Show and Hide run the Page step and then hand over to
 * SetVisible, which moves the menu, switches the background fader and blocks input until the
 * motion ends. Close buttons take the same path through Hide.
 */
#include "core/ui/Popup.h"

#include "core/ui/UiManager.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::Popup);

namespace Core::UI {

void Popup::Reflect(Platform::TypeBuilder& b) {
    Page::Reflect(b);
    b.Field("_inEase", &Popup::_inEase)
        .Field("_outEase", &Popup::_outEase)
        .Field("_durationShowing", &Popup::_durationShowing)
        .Field("_closeButtons", &Popup::_closeButtons)
        .Field("_background", &Popup::_background)
        .Field("_menu", &Popup::_menu)
        .Field("_isUpMove", &Popup::_isUpMove)
        .Field("_isLeftMove", &Popup::_isLeftMove)
        .Field("_isRightMove", &Popup::_isRightMove)
        .Field("_isDownMove", &Popup::_isDownMove);
}

void Popup::EditorSetup(Platform::UiRect* menu, Platform::UiRect* background,
                        std::vector<Platform::Ref<Platform::Button>> closeButtons) {
    _menu = menu;
    _background = background;
    _closeButtons = std::move(closeButtons);
}

void Popup::EditorSetDirections(bool up, bool left, bool right, bool down) {
    _isUpMove = up;
    _isLeftMove = left;
    _isRightMove = right;
    _isDownMove = down;
}

void Popup::EditorSetMotion(Platform::Ease inEase, Platform::Ease outEase, float durationShowing) {
    _inEase = inEase;
    _outEase = outEase;
    _durationShowing = durationShowing;
}

void Popup::Init() {
    Page::Init();
    _canvasGroup = GetComponent<Platform::CanvasGroup>();
    if (Platform::UiRect* background = _background.Get())
        _backgroundFader = &background->GetObject().AddComponent<UiFader>();
    UiManager* manager = UiManager::Instance();
    Platform::Canvas* mainCanvas = manager ? manager->MainCanvas() : nullptr;
    if (!mainCanvas) throw std::runtime_error("Popup: no main canvas for " + GetObject().Path());
    _canvasSize = mainCanvas->Size();
    // Each handler holds a Ref and checks it on the click, so a button that outlives the popup
    // does nothing.
    for (const Platform::Ref<Platform::Button>& ref : _closeButtons)
        if (Platform::Button* button = ref.Get())
            (void)button->OnClick.Subscribe([self = Platform::Ref<Popup>(this)] {
                if (Popup* p = self.Get()) p->Hide(false);
            });
    if (!_menu) throw std::runtime_error("Popup: no menu rectangle on " + GetObject().Path());
    // Has to be read before the menu first moves: UiManager hides every page right after its Init,
    // which would otherwise leave the off-screen position here.
    _startMenuAnchoredPosition = _menu->AnchoredPosition();
}

void Popup::Show(bool isInst) {
    Page::Show(isInst);
    SetVisible(true, isInst);
}

void Popup::Hide(bool isInst) {
    Page::Hide(isInst);
    SetVisible(false, isInst);
}

void Popup::SetVisible(bool isShow, bool isInst) {
    Platform::CanvasGroup* group = _canvasGroup.Get();
    if (!group) throw std::runtime_error("Popup: no CanvasGroup on " + GetObject().Path());
    Platform::UiRect* menu = _menu.Get();
    if (!menu) throw std::runtime_error("Popup: no menu rectangle on " + GetObject().Path());
    group->SetInteractable(false);

    // Showing keeps the resting position as the target. Hiding replaces one coordinate: left or
    // right wins over the vertical flags, left wins over right, and without left, right or down
    // the menu leaves upwards. With a 1080 x 1920 canvas and a rest at (0, 50), left gives (-1080,
    // 50) and down gives (0, -1920).
    Platform::Vec2 target = _startMenuAnchoredPosition;
    if (isShow) {
        GetObject().SetActive(true);
    } else if (_isLeftMove || _isRightMove) {
        target.x = _isLeftMove ? -_canvasSize.x : _canvasSize.x;
    } else {
        target.y = _isDownMove ? -_canvasSize.y : _canvasSize.y;
    }
    // The fader replaces its own running fade; the menu's running slide is killed next, so an
    // interrupted hide cannot deactivate a popup that was shown again.
    if (UiFader* fader = _backgroundFader.Get()) fader->SetActive(isShow, isInst);
    (void)Platform::Tweens::Kill(*menu);

    if (isInst) {
        menu->SetAnchoredPosition(target);
        group->SetInteractable(true);
        GetObject().SetActive(isShow);
        return;
    }
    Platform::Tweens::AnchorPos(*menu, target, _durationShowing)
        .SetEase(isShow ? _inEase : _outEase)
        .OnComplete([self = Platform::Ref<Popup>(this), isShow] {
            Popup* p = self.Get();
            if (!p) return;
            // Deactivation waits for the end of the slide, or the menu would vanish before it
            // moved out.
            if (!isShow) {
                p->GetObject().SetActive(false);
                if (Platform::Canvas* c = p->_canvas.Get()) c->SetEnabled(false);
            }
            if (Platform::CanvasGroup* g = p->_canvasGroup.Get()) g->SetInteractable(true);
        });
}

// An index outside 0 to 3 clears all four flags, and the next hide then moves the menu upwards.
void Popup::OnChangeDiraction(int i) {
    _isUpMove = i == 0;
    _isLeftMove = i == 1;
    _isRightMove = i == 2;
    _isDownMove = i == 3;
}

}  // namespace Core::UI
