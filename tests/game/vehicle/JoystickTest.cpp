// The joystick widget from its authored template: the knob's clamp to its circle, the permission a
// touch earns on the allowed area (or through ForceEnable) and loses on release, and desktop
// steering by keys and stick giving the same InputValue.
#include "core/input/InputController.h"
#include "game/vehicle/AllowJoystick.h"
#include "game/vehicle/Joystick.h"

#include "platform/content/TemplateStore.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;
using Crushline::AllowJoystick;
using Crushline::Joystick;

class JoystickTest : public Testing::EngineTest {
protected:
    JoystickTest() {
        AllowJoystick::IsAllowed = false;
        SceneObject::Create("InputController").AddComponent<Core::InputController>();
        SceneObject& cam = SceneObject::Create("Camera");
        cam.AddComponent<Camera>();
        cam.GetTransform().SetPosition({3, 10, -7});
        cam.GetTransform().SetForward({0.2f, -0.6f, 1});
        SceneObject& canvasObject = SceneObject::Create("Canvas");
        canvas = &canvasObject.AddComponent<Canvas>();
        SceneObject& t = TemplateStore::Instance().Load("templates/UI/Joystick.json");
        joystick = Clone(t, &canvasObject.GetTransform()).GetComponent<Joystick>();
        // A button strip over the top fifth of the screen: touches that begin there are not the stick's.
        SceneObject& blocker = SceneObject::Create("TopButtons");
        blocker.GetTransform().SetParent(&canvasObject.GetTransform());
        auto& rect = blocker.AddComponent<UiRect>();
        rect.SetAnchors({0, 0.8f}, {1, 1});
        rect.SetSizeDelta({0, 0});
        blocker.AddComponent<Image>();
        StepFrames(1);
    }
    ~JoystickTest() override { AllowJoystick::IsAllowed = false; }

    // Canvas units per pixel on the 540 x 960 headless screen (reference 1080 x 1920).
    float UnitsPerPixel() const { return 1.f / canvas->ScaleFactor(); }
    UiRect& Base() const { return *joystick->GetTransform().Find("Base")->GetObject().GetComponent<UiRect>(); }
    UiRect& Knob() const { return *Base().GetTransform().Find("Knob")->GetObject().GetComponent<UiRect>(); }
    void Press(Vec2 at) {
        PointerDown(at);
        StepFrames(1);
    }
    void DragTo(Vec2 at) {
        PointerMove(at);
        StepFrames(1);
    }
    void Release(Vec2 at) {
        PointerUp(at);
        StepFrames(1);
    }

    Canvas* canvas = nullptr;
    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, KnobFollowsTheFingerInsideTheCircleAndStopsOnIt) {
    ASSERT_NE(joystick, nullptr);
    EXPECT_FALSE(Base().GetObject().ActiveSelf()) << "the base is hidden until a touch uses it";
    const Vec2 first{270, 400};
    Press(first);
    ASSERT_TRUE(joystick->IsActive());
    ASSERT_TRUE(Base().GetObject().ActiveSelf());
    EXPECT_NEAR(Base().ScreenPosition().x, first.x, 0.01f);
    EXPECT_NEAR(Base().ScreenPosition().y, first.y, 0.01f);
    EXPECT_NEAR(joystick->InputValue().x, 0.f, 1e-4f) << "a finger held on the first point steers nowhere";
    EXPECT_NEAR(joystick->InputValue().y, 0.f, 1e-4f);

    const float radiusPixels = joystick->ClampRadius() / UnitsPerPixel();
    struct Case {
        Vec2 Offset;  // pixels from the first touch
        Vec2 Expected;
    };
    const Case cases[] = {
        {{radiusPixels * 0.5f, 0}, {0.5f, 0}}, {{0, -radiusPixels * 0.25f}, {0, -0.25f}},
        {{0, radiusPixels * 3}, {0, 1}},       {{-radiusPixels * 4, -radiusPixels * 3}, {-0.8f, -0.6f}},
        {{radiusPixels, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        DragTo(first + c.Offset);
        // The hold callback of a frame sees the pointer of that frame: one more frame settles it.
        StepFrames(1);
        const Vec2 v = joystick->InputValue();
        EXPECT_NEAR(v.x, c.Expected.x, 1e-3f) << c.Offset.x << "," << c.Offset.y;
        EXPECT_NEAR(v.y, c.Expected.y, 1e-3f) << c.Offset.x << "," << c.Offset.y;
        EXPECT_LE(std::hypot(v.x, v.y), 1.f + 1e-6f);
        // The knob is where the value says, and the base has not moved.
        const Vec2 knob = Knob().ScreenPosition();
        EXPECT_NEAR(knob.x, first.x + c.Expected.x * radiusPixels, 0.05f);
        EXPECT_NEAR(knob.y, first.y + c.Expected.y * radiusPixels, 0.05f);
        EXPECT_NEAR(Base().ScreenPosition().x, first.x, 0.01f);
    }

    Release(first);
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(Base().GetObject().ActiveSelf());
    EXPECT_EQ(joystick->InputValue(), Vec2(0, 0));
}

TEST_F(JoystickTest, CameraCanvasInAPartOfTheScreenClampsTheSame) {
    // The UI scene draws its canvas through its own camera; here that camera fills the upper
    // three quarters of the screen, so canvas units and pixels no longer share an origin.
    Camera& uiCamera = SceneObject::Create("UICamera").AddComponent<Camera>();
    uiCamera.SetViewport({0, 0.25f, 1, 0.75f});
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetCamera(&uiCamera);
    const Vec2 first{200, 500};
    Press(first);
    ASSERT_TRUE(joystick->IsActive());
    EXPECT_NEAR(Base().ScreenPosition().x, first.x, 0.01f);
    EXPECT_NEAR(Base().ScreenPosition().y, first.y, 0.01f);
    DragTo({500, 500});
    StepFrames(1);
    EXPECT_NEAR(joystick->InputValue().x, 1.f, 1e-3f);
    EXPECT_NEAR(joystick->InputValue().y, 0.f, 1e-3f);
    const float radiusPixels = joystick->ClampRadius() * canvas->ScaleFactor();
    EXPECT_NEAR(Knob().ScreenPosition().x, first.x + radiusPixels, 0.05f);
}

TEST_F(JoystickTest, TouchThatBeganOffTheAreaStaysIdleEvenOverIt) {
    Press({270, 900});  // on the button strip
    DragTo({270, 300});
    StepFrames(3);
    EXPECT_FALSE(joystick->IsActive());
    EXPECT_FALSE(Base().GetObject().ActiveSelf());
    EXPECT_EQ(joystick->InputValue(), Vec2(0, 0));
    Release({270, 300});

    // The next touch on the area earns the permission; its release takes it away again.
    Press({270, 300});
    EXPECT_TRUE(AllowJoystick::IsAllowed);
    EXPECT_TRUE(joystick->IsActive());
    Release({270, 300});
    EXPECT_FALSE(AllowJoystick::IsAllowed);
    Press({270, 900});
    EXPECT_FALSE(joystick->IsActive());
}

TEST_F(JoystickTest, ForceEnableDrivesTheCurrentTouchOnlyUntilItsRelease) {
    Press({270, 900});
    EXPECT_FALSE(joystick->IsActive());
    joystick->ForceEnable();
    StepFrames(1);
    EXPECT_TRUE(joystick->IsActive()) << "the next held frame uses the forced touch";
    EXPECT_NEAR(Base().ScreenPosition().y, 900.f, 0.01f);
    DragTo({270, 600});
    StepFrames(1);
    EXPECT_NEAR(joystick->InputValue().y, -1.f, 1e-3f);
    Release({270, 600});
    EXPECT_FALSE(joystick->IsActive());

    Press({270, 900});
    StepFrames(2);
    EXPECT_FALSE(joystick->IsActive()) << "the release cleared the force";
}

TEST_F(JoystickTest, KeysAndStickSteerLikeTheKnobWhileNoTouchDoes) {
    struct Case {
        std::vector<std::string> Keys;
        Vec2 Stick;
        Vec2 Expected;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{"Up"}, {0, 0}, {0, 1}},         {{"W", "D"}, {0, 0}, {d, d}}, {{"Left", "S"}, {0, 0}, {-d, -d}},
        {{"Up", "Down"}, {0, 0}, {0, 0}}, {{}, {0.1f, 0.1f}, {0, 0}},  // inside the stick's dead zone
        {{"Up"}, {0.15f, 0}, {0, 1}},                                  // a resting stick leaves the keys in charge
        {{"Up"}, {1, 0}, {1, 0}},                                      // a tilted stick wins over the keys
        {{}, {0, -0.6f}, {0, -0.5f}},                                  // rescaled past the dead zone
    };
    for (const Case& c : cases) {
        for (const std::string& k : c.Keys) Engine().Input().QueueKeyDown(k);
        Engine().Input().QueueGamepadStick(c.Stick);
        StepFrames(1);
        const Vec2 v = joystick->InputValue();
        EXPECT_NEAR(v.x, c.Expected.x, 1e-4f) << testing::PrintToString(c.Keys);
        EXPECT_NEAR(v.y, c.Expected.y, 1e-4f) << testing::PrintToString(c.Keys);
        EXPECT_EQ(joystick->IsDesktopSteering(), v != Vec2(0, 0));
        for (const std::string& k : c.Keys) Engine().Input().QueueKeyUp(k);
        Engine().Input().QueueGamepadStick({0, 0});
        StepFrames(1);
        EXPECT_EQ(joystick->InputValue(), Vec2(0, 0));
    }
}

TEST_F(JoystickTest, DesktopSteeringRaisesStartAndStopOnceAndEndsWhenHidden) {
    int started = 0, stopped = 0;
    joystick->OnDesktopSteeringStarted.Subscribe([&] { ++started; });
    joystick->OnDesktopSteeringStopped.Subscribe([&] { ++stopped; });
    Engine().Input().QueueKeyDown("Right");
    StepFrames(3);
    EXPECT_EQ(started, 1);
    // A permitted touch takes over from the keys while it lasts.
    Press({100, 300});
    DragTo({100, 100});
    StepFrames(1);
    EXPECT_NEAR(joystick->InputValue().y, -1.f, 1e-3f);
    Release({100, 100});
    EXPECT_NEAR(joystick->InputValue().x, 1.f, 1e-4f);
    // Hiding the widget (the gameplay page going away) stops the steering though the key is held.
    joystick->GetObject().SetActive(false);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(joystick->InputValue(), Vec2(0, 0));
    EXPECT_FALSE(joystick->IsDesktopSteering());
}

}  // namespace
