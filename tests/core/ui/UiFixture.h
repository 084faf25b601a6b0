// Fixture of the page tests: a main canvas with pages of every kind under it, and a page manager
// that registers them on its first frame.
#pragma once

#include "core/input/InputController.h"
#include "core/ui/FadePage.h"
#include "core/ui/Popup.h"
#include "core/ui/SetActivePage.h"
#include "core/ui/UiFader.h"
#include "core/ui/UiManager.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <string>
#include <vector>

namespace Testing {

class UiTest : public EngineTest {
protected:
    UiTest() {
        Platform::Time::SetFixedDeltaTime(1000.f);
        Main = &Platform::SceneObject::Create("MainCanvas").AddComponent<Platform::Canvas>();
    }

    /// A page object under the main canvas with its own canvas, stretched over the screen.
    Platform::SceneObject& PageObject(const std::string& name) {
        Platform::SceneObject& o = Platform::SceneObject::Create(name, &Main->GetTransform());
        auto& c = o.AddComponent<Platform::Canvas>();
        c.SetAnchors({0, 0}, {1, 1});
        c.SetSizeDelta({0, 0});
        return o;
    }
    template <class T>
    T& MakePage(const std::string& name, Core::PageName pageName, Core::UI::PageType type) {
        Platform::SceneObject& o = PageObject(name);
        if constexpr (std::is_base_of_v<Core::UI::FadePage, T>) {
            o.AddComponent<Platform::CanvasGroup>();
            o.AddComponent<Core::UI::UiFader>();
        }
        T& page = o.template AddComponent<T>();
        page.EditorInit(pageName);
        page.EditorSetType(type);
        return page;
    }
    /// A popup with a canvas group, a menu panel, a background and one close button on the menu.
    template <class T = Core::UI::Popup>
    T& MakePopup(const std::string& name, Core::PageName pageName) {
        Platform::SceneObject& o = PageObject(name);
        o.AddComponent<Platform::CanvasGroup>();
        auto& background =
            Platform::SceneObject::Create("Background", &o.GetTransform()).AddComponent<Platform::UiRect>();
        background.GetObject().AddComponent<Platform::CanvasGroup>();
        background.GetObject().AddComponent<Platform::Image>();
        auto& menu = Platform::SceneObject::Create("Menu", &o.GetTransform()).AddComponent<Platform::UiRect>();
        menu.SetSizeDelta({600, 800});
        menu.SetAnchoredPosition({0, 50});
        menu.GetObject().AddComponent<Platform::Image>();
        auto& close = Platform::SceneObject::Create("Close", &menu.GetTransform()).AddComponent<Platform::UiRect>();
        close.SetAnchors({1, 1}, {1, 1});
        close.SetSizeDelta({100, 100});
        close.SetAnchoredPosition({-50, -50});
        close.GetObject().AddComponent<Platform::Image>();
        Platform::Button& button = close.GetObject().AddComponent<Platform::Button>();
        auto& popup = o.template AddComponent<T>();
        popup.EditorInit(pageName);
        popup.EditorSetType(Core::UI::PageType::Overlay);
        popup.EditorSetup(&menu, &background, {Platform::Ref<Platform::Button>(button)});
        return popup;
    }
    /// The manager over the given pages, on its own object; it registers them on the next frame.
    Core::UI::UiManager& MakeManager(std::vector<Platform::Ref<Core::UI::Page>> pages, Core::PageName start) {
        auto& m = Platform::SceneObject::Create("UiManager").AddComponent<Core::UI::UiManager>();
        m.EditorSetup(std::move(pages), start, Main);
        return m;
    }
    /// Frames until the tweens of a default fade or slide have surely ended.
    void FinishAnimations() { StepFrames(40, 1.f / 60.f); }

    Platform::Canvas* Main = nullptr;
};

}  // namespace Testing
