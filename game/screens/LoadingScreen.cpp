/*
 * Cycles through a list of captions until loading is done. OnCreate claims the single instance,
 * OnStart builds the endless caption loop, and Loaded stops it and destroys the screen.
 */
#include "game/screens/LoadingScreen.h"

#include "core/runtime/boot/SingleInstance.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

PLATFORM_REGISTER_TYPE(Crushline::LoadingScreen);

namespace Crushline {

void LoadingScreen::Reflect(Platform::TypeBuilder& b) {
    SetActivePage::Reflect(b);
    b.Field("_text", &LoadingScreen::_text)
        .Field("_loadingTexts", &LoadingScreen::_loadingTexts)
        .Field("_delayChangeTexts", &LoadingScreen::_delayChangeTexts);
}

LoadingScreen* LoadingScreen::Instance() {
    return Core::SingleInstance<LoadingScreen>::Get();
}

void LoadingScreen::OnCreate() {
    // The outcome is remembered because OnStart must not start a caption loop on a second screen.
    _isDuplicate = !Core::SingleInstance<LoadingScreen>::Claim(*this, true);
}

void LoadingScreen::OnDestroy() {
    Core::SingleInstance<LoadingScreen>::Release(*this);
}

void LoadingScreen::OnStart() {
    if (_isDuplicate || _loadingTexts.empty()) return;
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    for (const std::string& caption : _loadingTexts) {
        // The callback runs long after this loop has ended, so it holds its own copies of the
        // caption and the label reference.
        sequence.AppendCallback([text = _text, caption] {
            if (Platform::Text* label = text.Get()) label->SetText(caption);
        });
        // Three captions at a delay of 0.5 s make a round of 1.5 s.
        sequence.AppendInterval(_delayChangeTexts);
    }
    sequence.SetLoops(-1, Platform::LoopType::Restart);
    sequence.SetTarget(*this);
    _sequenceLoading = sequence;
}

void LoadingScreen::Loaded() {
    // Empty when OnStart built no loop, for instance with no captions.
    if (_sequenceLoading) _sequenceLoading->Kill(false);
    _sequenceLoading.reset();
    Platform::Destroy(GetObject());
}

}  // namespace Crushline
