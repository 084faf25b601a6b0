// LoadingScreen: the screen shown from boot until the first level is ready, cycling its captions.
// It lives in the boot scene, is kept across scene loads, and destroys itself when the world says
// the first level is in. A second one removes itself while the first lives.
#pragma once

#include "core/ui/SetActivePage.h"
#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>
#include <vector>

namespace Crushline {

class LoadingScreen : public Core::UI::SetActivePage {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The live loading screen, or null (also once Loaded destroyed it).
    [[nodiscard]] static LoadingScreen* Instance();

    /// The first level is ready: stops the captions and destroys the loading screen's object.
    void Loaded();

    /// Authoring and tests: the label, the captions and the seconds each stays.
    void EditorSetup(Platform::Ref<Platform::Text> text, std::vector<std::string> loadingTexts,
                     float delayChangeTexts) {
        _text = text;
        _loadingTexts = std::move(loadingTexts);
        _delayChangeTexts = delayChangeTexts;
    }

    void OnCreate() override;
    /// Starts the endless caption cycle (each caption stays _delayChangeTexts seconds).
    void OnStart() override;
    void OnDestroy() override;

private:
    Platform::Ref<Platform::Text> _text;
    std::vector<std::string> _loadingTexts;
    float _delayChangeTexts = 0.15f;
    std::optional<Platform::Sequence> _sequenceLoading;
    bool _isDuplicate = false;
};

}  // namespace Crushline
