// The SDL window backend without a display: a visible window is refused as "no display" (the
// executable then names --headless), the offscreen one works, and key names are the engine's.
#include "platform/window/Window.h"
#include "tests/support/SystemLeakGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Platform;

TEST(WindowTest, OnlyTheOffscreenDriverMeansNoDisplayForAVisibleWindow) {
    Testing::SystemLeakGuard driverAllocations;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowError kind = WindowError::None;
    std::string error;
    WindowOptions visible;
    EXPECT_EQ(Window::Open(visible, kind, error), nullptr);
    EXPECT_EQ(kind, WindowError::NoDisplay);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
    unsetenv("SDL_VIDEODRIVER");

    WindowOptions hidden;
    hidden.Offscreen = true;
    hidden.Width = 64;
    hidden.Height = 128;
    auto w = Window::Open(hidden, kind, error);
    ASSERT_TRUE(w) << error;
    EXPECT_EQ(w->DrawableSize(), Vec2Int(64, 128));
    InputState input;
    EXPECT_TRUE(w->PumpEvents(input));
    EXPECT_EQ(input.ScreenSize(), Vec2(64, 128));
}

TEST(WindowTest, KeyNamesAreTheEngineNames) {
    struct Case {
        int Key;
        const char* Name;
    };
    // SDL key codes: printable keys are their character; others are scancode | (1 << 30).
    constexpr int Scancode = 1 << 30;
    for (const Case& c :
         {Case{27, "Escape"}, Case{58 | Scancode, "F1"}, Case{60 | Scancode, "F3"}, Case{'a', "A"}, Case{' ', "Space"},
          Case{'`', "Backquote"}, Case{'\r', "Return"}, Case{225 | Scancode, "LeftShift"}, Case{'7', "7"}})
        EXPECT_EQ(Window::KeyName(c.Key), c.Name);
}

}  // namespace
