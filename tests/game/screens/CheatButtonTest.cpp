// The on-screen cheat button: hidden unless the build includes the menu; its click opens it.
#include "core/cheat/CheatManager.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/Settings.h"
#include "game/screens/CheatButton.h"
#include "platform/content/TemplateStore.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

// Checks that the cheat button follows the build setting and that its click opens the menu. The
// setting lives in a shared settings object, so SetIncluded saves the old value and the destructor
// puts it back for later tests. Each test must call SetIncluded once, before MakeButton: a second
// call would save the changed value as the old one, and with no call the destructor would write
// false.
class CheatButtonTest : public Testing::EngineTest {
protected:
    void SetIncluded(bool on) {
        auto* init = Core::Settings::Settings::GetSettingsObject<Core::Settings::InitializeSettingsManager>();
        ASSERT_NE(init, nullptr);
        _old = init->IsIncludeCheatManagerInBuild;
        init->IsIncludeCheatManagerInBuild = on;
    }
    ~CheatButtonTest() override {
        if (auto* init = Core::Settings::Settings::GetSettingsObject<Core::Settings::InitializeSettingsManager>())
            init->IsIncludeCheatManagerInBuild = _old;
    }
    Platform::SceneObject& MakeButton() {
        Platform::SceneObject& o = Platform::SceneObject::Create("CheatButton");
        o.AddComponent<Platform::Button>();
        o.AddComponent<Crushline::CheatButton>();
        return o;
    }
    bool _old = false;
};

TEST_F(CheatButtonTest, HiddenWhenTheBuildLeavesTheMenuOut) {
    SetIncluded(false);
    Platform::SceneObject& o = MakeButton();
    // The button is judged after one frame, which gives its component the chance to hide it.
    StepFrames(1);
    EXPECT_FALSE(o.ActiveSelf());
}

TEST_F(CheatButtonTest, ShownWhenIncludedAndItsClickOpensTheMenu) {
    SetIncluded(true);
    Platform::SceneObject& t = Platform::TemplateStore::Instance().Load("templates/CheatManager.json");
    // The menu has to exist before the click, so a clone of its template is made first.
    Core::CheatManager& menu = *Platform::Clone(t).GetComponent<Core::CheatManager>();
    Platform::SceneObject& o = MakeButton();
    StepFrames(1);
    ASSERT_TRUE(o.ActiveSelf());
    EXPECT_FALSE(menu.IsActivatedCheatMenu());
    o.GetComponent<Platform::Button>()->OnClick.Raise();
    EXPECT_TRUE(menu.IsActivatedCheatMenu());
    EXPECT_TRUE(menu.RootCanvas()->GetObject().ActiveSelf());
}

}  // namespace
