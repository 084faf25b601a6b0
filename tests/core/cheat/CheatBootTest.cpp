// The real boot content with the cheat menu switched on: the menu is made at boot and survives
// the scene chain, which still reaches the first level; the next-level debug button skips ahead.
#include "core/cheat/CheatManager.h"
#include "core/cheat/TestNextLevel.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gtest/gtest.h>

namespace {

class CheatBootTest : public Testing::EngineTest {
protected:
    CheatBootTest() {
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        auto& init =
            Core::Settings::Settings::Require<Core::Settings::InitializeSettingsManager>("InitializeSettingsManager");
        init.CheatManager = true;
        init.IsIncludeCheatManagerInBuild = true;
    }
    ~CheatBootTest() override { Testing::ResetFrameworkStatics(); }
    bool Loaded(const char* key) {
        return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded(key);
    }
};

TEST_F(CheatBootTest, MenuIsMadeAtBootSurvivesTheChainAndTheNextLevelButtonSkipsAhead) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil([&] { return Loaded("3"); }, 120));
    Core::CheatManager* menu = Core::CheatManager::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetObject().GetScene(), &Engine().PersistentScene());
    EXPECT_FALSE(menu->IsActivatedCheatMenu());
    EXPECT_FALSE(menu->RootCanvas()->GetObject().ActiveSelf());
    ASSERT_NE(Core::UI::UiManager::Instance(), nullptr);
    EXPECT_TRUE(Loaded("1") && Loaded("2"));

    // The menu's own next-level button; the world hands in its level change, so the level is
    // swapped behind the black screen and the UI and world scenes stay.
    auto* next = menu->GetObject().GetComponentInChildren<Core::TestNextLevel>(true);
    ASSERT_NE(next, nullptr) << "the menu carries a next-level button";
    Platform::Button& button = *next->GetComponent<Platform::Button>();
    ASSERT_TRUE(Core::TestNextLevel::HasLevelChange());
    menu->Enable();
    StepFrames(1);
    button.OnClick.Raise();
    EXPECT_EQ(Core::PrefsContainer::Level(), 1);
    EXPECT_FALSE(menu->IsActivatedCheatMenu()) << "the menu closes so the change can be seen";
    ASSERT_TRUE(StepUntil([&] { return Loaded("4") && !Loaded("3"); }, 120));
    EXPECT_TRUE(Loaded("1") && Loaded("2"));
    EXPECT_NE(Core::CheatManager::Instance(), nullptr) << "the menu is kept across scene loads";

    // Without a world's level change the button falls back to a single-mode load of the next level.
    Core::TestNextLevel::SetLevelChange({});
    menu->Enable();
    StepFrames(1);
    button.OnClick.Raise();
    ASSERT_TRUE(StepUntil([&] { return Loaded("5"); }, 10));
    EXPECT_EQ(Core::PrefsContainer::Level(), 2);
    EXPECT_FALSE(Loaded("1")) << "a single-mode load replaces the UI and world scenes too";
}

TEST_F(CheatBootTest, EscapeClosesTheOpenMenuBeforeTheQuitQuestionShows) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil([&] { return Loaded("3"); }, 120));
    Core::CheatManager* menu = Core::CheatManager::Instance();
    Core::UI::UiManager* pages = Core::UI::UiManager::Instance();
    ASSERT_TRUE(menu && pages);
    menu->Enable();
    auto escape = [this] {
        Engine().Input().QueueKeyDown("Escape");
        StepFrames(1);
        Engine().Input().QueueKeyUp("Escape");
        StepFrames(40);
    };
    escape();
    EXPECT_FALSE(menu->IsActivatedCheatMenu());
    EXPECT_EQ(pages->TopPopup(), nullptr);
    escape();
    ASSERT_NE(pages->TopPopup(), nullptr);
    EXPECT_EQ(pages->TopPopup()->GetPageName(), Core::PageName::QuitConfirmPopup);
    EXPECT_FALSE(Engine().QuitRequested());
}

}  // namespace
