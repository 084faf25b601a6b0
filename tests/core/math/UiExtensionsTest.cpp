// Placing UI over a world point: overlay canvases use the screen point, camera canvases map the
// viewport position into their own pixel area; a parent that is not a UI rectangle is refused.
#include "core/math/UiExtensions.h"

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Platform;
using Core::UiExtensions;

class UiExtensionsTest : public Testing::EngineTest {
protected:
    UiExtensionsTest() {
        Engine().Input().SetScreenSize({1000, 2000});
        View = &SceneObject::Create("camera").AddComponent<Camera>();  // at the origin, looking along +Z
        Root = &SceneObject::Create("canvas").AddComponent<Canvas>();
        SceneObject& panel = SceneObject::Create("panel", &Root->GetTransform());
        panel.AddComponent<UiRect>();
        Label = &SceneObject::Create("label", &panel.GetTransform()).AddComponent<UiRect>();
    }
    Camera* View = nullptr;
    Canvas* Root = nullptr;
    UiRect* Label = nullptr;
};

TEST_F(UiExtensionsTest, OverlayCanvasUsesTheScreenPoint) {
    const Vec3 p = UiExtensions::GetPositionByCanvas({0, 0, 10}, *Label, *View);
    EXPECT_NEAR(p.x, 500.f, 0.01f);
    EXPECT_NEAR(p.y, 1000.f, 0.01f);
    EXPECT_NEAR(p.z, 10.f, 0.01f);
}

TEST_F(UiExtensionsTest, CameraCanvasMapsTheViewportIntoItsArea) {
    Root->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    Root->SetViewport({0.5f, 0.f, 0.5f, 1.f});  // the right half of the screen
    const Vec3 p = UiExtensions::GetPositionByCanvas({0, 0, 10}, *Label, *View, *Root);
    EXPECT_NEAR(p.x, 750.f, 0.01f);
    EXPECT_NEAR(p.y, 1000.f, 0.01f);
}

TEST_F(UiExtensionsTest, ParentThatIsNotAUiRectangleIsRefusedAndNoCanvasIsNamed) {
    SceneObject& plain = SceneObject::Create("plain");
    UiRect& orphan = SceneObject::Create("orphan", &plain.GetTransform()).AddComponent<UiRect>();
    EXPECT_THROW((void)UiExtensions::GetPositionByCanvas({0, 0, 10}, orphan, *View, *Root), std::invalid_argument);
    try {
        (void)UiExtensions::GetPositionByCanvas({0, 0, 10}, orphan, *View);
        FAIL() << "expected a throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("orphan"), std::string::npos) << e.what();
    }
}

}  // namespace
