// Canvas scaling, rectangle placement, canvas groups, layout and image fills, all headless.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiService.h"
#include "platform/ui/VerticalLayoutGroup.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <array>

namespace {

using namespace Platform;
using Testing::MakeCanvas;
using Testing::MakeImage;
using Testing::MakeRect;

// Adds nothing to the engine fixture. Tests that do not set a screen size run on 540 x 960, where
// one canvas unit is half a pixel.
class UiLayoutTest : public Testing::EngineTest {};

// Compares a box side by side, allowing a thousandth of a pixel for float rounding in the anchor
// and scale arithmetic.
void ExpectBox(const UiBox& b, Vec2 min, Vec2 max) {
    EXPECT_NEAR(b.Min.x, min.x, 1e-3f);
    EXPECT_NEAR(b.Min.y, min.y, 1e-3f);
    EXPECT_NEAR(b.Max.x, max.x, 1e-3f);
    EXPECT_NEAR(b.Max.y, max.y, 1e-3f);
}

TEST_F(UiLayoutTest, CanvasScalesFromTheReferenceResolution) {
    struct Case {
        Vec2 Screen;
        float Match;
        float Scale;
    };
    // On the square screen the width alone asks for 1080 / 1080 = 1 and the height for 1080 / 1920
    // = 0.5625. The even blend is their geometric mean 0.75, not the average 0.78.
    const Case cases[] = {
        {{540, 960}, 0.5f, 0.5f},      // same aspect: half size
        {{1080, 1920}, 0.5f, 1.f},     // the reference itself
        {{1080, 1080}, 0.f, 1.f},      // match width
        {{1080, 1080}, 1.f, 0.5625f},  // match height
        {{1080, 1080}, 0.5f, 0.75f},   // blend: sqrt(1 * 0.5625)
    };
    Canvas& canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Screen.y);
        // The canvas already exists when the screen changes, so its scale must follow the new size
        // and not one read at creation.
        Engine().Input().SetScreenSize(c.Screen);
        canvas.SetMatchWidthOrHeight(c.Match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.Scale, 1e-4f);
        // The canvas size is in units: for the last case 1080 / 0.75 = 1440.
        EXPECT_NEAR(canvas.Size().x, c.Screen.x / c.Scale, 1e-2f);
        ExpectBox(canvas.ScreenBox(), {0, 0}, c.Screen);
    }
}

TEST_F(UiLayoutTest, CameraCanvasFillsItsCamerasViewport) {
    Canvas& canvas = MakeCanvas();
    Camera& camera = SceneObject::Create("cam").AddComponent<Camera>();
    camera.SetViewport({0.5f, 0, 0.5f, 1});
    canvas.SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetViewport({0, 0.5f, 1, 0.5f});
    // Without a camera the canvas's own viewport counts: full width and the upper half, so y runs
    // from 0.5 * 960 = 480 to 960.
    ExpectBox(canvas.PixelArea(), {0, 480}, {540, 960});
    canvas.SetCamera(&camera);
    // Once a camera is set its viewport replaces the canvas's own: the right half at full height.
    ExpectBox(canvas.PixelArea(), {270, 0}, {540, 960});
    Image& img = MakeImage(canvas, "img", {0, 0}, {100, 100});
    // The middle of the right half is 270 + 270 / 2 = 405. The hit test below has to use the same
    // shifted area.
    EXPECT_NEAR(img.Rect()->ScreenBox().Center().x, 405.f, 1e-3f);
    EXPECT_EQ(UiService::Instance().Raycast({405, 480}), &img);
}

TEST_F(UiLayoutTest, RectanglesPlaceByAnchorsPivotPositionAndSize) {
    // Reference-sized screen so canvas units are pixels.
    Engine().Input().SetScreenSize({1080, 1920});
    Canvas& canvas = MakeCanvas();
    struct Case {
        const char* Name;
        Vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
        Vec2 Min, Max;
    };
    // The pivot lands on the anchor point plus the position, and the size is the anchor span plus
    // the size delta. For "offset" the pivot is at 540 + 100 = 640 and 960 - 50 = 910, so a 200 x
    // 100 box spans 540..740 and 860..960. For "stretched with margins" the width is 1080 - 40 =
    // 1040, which leaves 20 on each side.
    const Case cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {440, 910}, {640, 1010}},
        {"offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, -50}, {200, 100}, {540, 860}, {740, 960}},
        {"bottom-left pivot", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20}, {60, 80}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 100}, {780, 1820}, {1080, 1920}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -80}, {20, 40}, {1060, 1880}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 150}, {0, 1760}, {1080, 1910}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiRect& r = MakeRect(canvas, c.Name, c.AnchorMin, c.AnchorMax, c.Pivot, c.Position, c.SizeDelta);
        ExpectBox(r.ScreenBox(), c.Min, c.Max);
        // The corners go round the box: 0 is bottom-left, 1 top-left and 2 top-right.
        auto corners = r.WorldCorners();
        EXPECT_EQ(corners[0], c.Min);
        EXPECT_EQ(corners[2], c.Max);
        EXPECT_EQ(corners[1], (Vec2{c.Min.x, c.Max.y}));
    }
}

TEST_F(UiLayoutTest, NestedRectanglesFollowTheirParentAndItsScaleAboutThePivot) {
    Canvas& canvas = MakeCanvas();  // 540 x 960 screen: half scale
    UiRect& panel = MakeRect(canvas, "panel", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 400});
    UiRect& child = MakeRect(panel, "child", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    // Panel spans canvas 340..740 x 760..1160; in pixels half of that.
    ExpectBox(panel.ScreenBox(), {170, 380}, {370, 580});
    // The child sits in the panel's lower left corner, and its 100 units cover 50 pixels.
    ExpectBox(child.ScreenBox(), {170, 380}, {220, 430});
    EXPECT_EQ(child.Size(), (Vec2{100, 100}));
    // The panel shrinks about its centred pivot at pixel (270, 480), from 200 to 100 pixels a
    // side. The child keeps to the panel's corner and shrinks with it, from 50 to 25 pixels.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectBox(panel.ScreenBox(), {220, 430}, {320, 530});
    ExpectBox(child.ScreenBox(), {220, 430}, {245, 455});
    child.SetSize({40, 10});
    // Both anchors of the child are the same point, so there is no anchor span and the size delta
    // equals the size.
    EXPECT_EQ(child.SizeDelta(), (Vec2{40, 10}));
}

TEST_F(UiLayoutTest, SetScreenPositionPutsThePivotOnThePixelThroughScaledParents) {
    Canvas& canvas = MakeCanvas();  // half scale on the 540 x 960 screen
    UiRect& panel = MakeRect(canvas, "panel", {.2f, .3f}, {.6f, .7f}, {.5f, .5f}, {30, -20}, {0, 0});
    // Uneven parent scale, stretched parent anchors and an off-centre child pivot make a mistake
    // in any one of these steps show up as an offset.
    panel.GetTransform().SetLocalScale({0.5f, 2.f, 1});
    UiRect& child = MakeRect(panel, "child", {1, 0}, {1, 0}, {0.25f, 0.75f}, {10, 10}, {80, 40});
    // The child's own scale works about its pivot, so it must not change where the pivot lands.
    child.GetTransform().SetLocalScale({3, 3, 1});
    for (Vec2 target : {Vec2{0, 0}, Vec2{270, 480}, Vec2{533.5f, 12.25f}}) {
        // What the move returns is exactly what a read afterwards gives.
        const Vec2 placed = child.SetScreenPosition(target);
        // The comparison is exact on purpose, while the distance to the target below is allowed a
        // small rounding error.
        EXPECT_EQ(placed, child.ScreenPosition());
        EXPECT_NEAR(child.ScreenPosition().x, target.x, 1e-3f);
        EXPECT_NEAR(child.ScreenPosition().y, target.y, 1e-3f);
    }
}

TEST_F(UiLayoutTest, CanvasGroupsMultiplyAlphaAndCombineFlagsDownTheHierarchy) {
    Canvas& canvas = MakeCanvas();
    UiRect& outer = MakeRect(canvas, "outer", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    auto& g1 = outer.GetObject().AddComponent<CanvasGroup>();
    Image& img = MakeImage(outer, "img", {0, 0}, {100, 100});
    auto& g2 = img.GetObject().AddComponent<CanvasGroup>();
    g1.SetAlpha(0.5f);
    g2.SetAlpha(0.5f);
    g1.SetInteractable(false);
    CanvasGroup::Effective e = CanvasGroup::Of(img.GetObject());
    // Alpha multiplies down the hierarchy, 0.5 * 0.5 = 0.25, while one group that is not
    // interactable is enough to switch the flag off for everything below it.
    EXPECT_FLOAT_EQ(e.Alpha, 0.25f);
    EXPECT_FALSE(e.Interactable);
    EXPECT_TRUE(e.BlocksRaycasts);
    UiDrawList list = UiService::Instance().BuildDrawList();
    ASSERT_EQ(list.Quads.size(), 1u);
    EXPECT_FLOAT_EQ(list.Quads[0].Color.a, 0.25f);
    // Now only the inner group counts: its own alpha of 0.5 and its own interactable flag.
    g2.SetIgnoreParentGroups(true);
    e = CanvasGroup::Of(img.GetObject());
    EXPECT_FLOAT_EQ(e.Alpha, 0.5f);
    EXPECT_TRUE(e.Interactable);
    g1.SetAlpha(0.f);
    g2.SetIgnoreParentGroups(false);
    // With the parent counted again the product is 0, and an invisible image gives no quad at all
    // instead of a transparent one.
    EXPECT_TRUE(UiService::Instance().BuildDrawList().Quads.empty());
}

TEST_F(UiLayoutTest, TurnedRectanglesDrawAndHitTestTurnedWithTheirChildren) {
    Canvas& canvas = MakeCanvas();
    Image& bar = MakeImage(canvas, "bar", {0, 0}, {400, 200});  // 200 x 100 pixels about the centre
    bar.GetTransform().SetLocalRotation(Rotations::Euler(0, 0, 90));
    Image& tip = MakeImage(*bar.Rect(), "tip", {150, 0}, {20, 20});  // towards the bar's right end
    UiService& ui = UiService::Instance();
    const Vec2 centre{270, 480};
    // After the quarter turn the bar reaches 100 pixels up and down but only 50 to each side. This
    // point, 90 below the centre, would miss the unturned bar, and the next one, 90 to the right,
    // would hit it.
    EXPECT_EQ(ui.Raycast(centre + Vec2{0, -90}), &bar) << "inside the turned bar";
    EXPECT_EQ(ui.Raycast(centre + Vec2{90, 0}), nullptr) << "where the unturned bar would be";
    // The tip lies 150 units, or 75 pixels, to the right of the bar's centre, which the turn makes
    // 75 pixels above it.
    EXPECT_EQ(ui.Raycast(centre + Vec2{0, 75}), &tip) << "the child turns with its parent";

    // Takes the smallest and largest coordinates over all four corners, because after a turn the
    // first corner is no longer the lower left one.
    auto bounds = [](const std::array<Vec2, 4>& corners) {
        UiBox b{corners[0], corners[0]};
        for (Vec2 c : corners) {
            b.Min = glm::min(b.Min, c);
            b.Max = glm::max(b.Max, c);
        }
        return b;
    };
    UiDrawList list = ui.BuildDrawList();
    ASSERT_EQ(list.Quads.size(), 2u);
    ASSERT_TRUE(list.Quads[0].Turned);
    // The drawn corners and the rectangle's own corners have to agree, or the bar would be drawn
    // in one place and measured in another.
    for (const std::array<Vec2, 4>& corners : {list.Quads[0].Corners, bar.Rect()->WorldCorners()}) {
        const UiBox b = bounds(corners);
        EXPECT_NEAR(b.Min.x, 220.f, 1e-3f);
        EXPECT_NEAR(b.Max.x, 320.f, 1e-3f);
        EXPECT_NEAR(b.Min.y, 380.f, 1e-3f);
        EXPECT_NEAR(b.Max.y, 580.f, 1e-3f);
    }
    // The unturned box's bottom-left corner is drawn at the bottom-right after a quarter turn.
    EXPECT_NEAR(list.Quads[0].Corners[0].x, 320.f, 1e-3f);
    // Relative to the centre, (-100, -50) turns into (50, -100), which is pixel (320, 380).
    EXPECT_NEAR(list.Quads[0].Corners[0].y, 380.f, 1e-3f);
    const UiBox tipBox = bounds(list.Quads[1].Corners);
    EXPECT_NEAR(tipBox.Center().x, 270.f, 1e-3f);
    EXPECT_NEAR(tipBox.Center().y, 555.f, 1e-3f);

    bar.GetTransform().SetLocalRotation(Rotations::Identity());  // back to plain boxes
    EXPECT_FALSE(ui.BuildDrawList().Quads[0].Turned);
    // The same point missed the turned bar above. It also lies outside the tip, which is back at
    // 70 to 80 pixels right of the centre.
    EXPECT_EQ(ui.Raycast(centre + Vec2{90, 0}), &bar);
}

TEST_F(UiLayoutTest, RaycastFindsTheTopmostTargetAndSkipsHiddenOrNonBlockingOnes) {
    Canvas& canvas = MakeCanvas();
    Image& back = MakeImage(canvas, "back", {0, 0}, {400, 400});
    Image& front = MakeImage(canvas, "front", {0, 0}, {200, 200});
    UiService& ui = UiService::Instance();
    const Vec2 centre{270, 480};
    // Both images cover the centre; the one created later under the same canvas lies on top.
    EXPECT_EQ(ui.Raycast(centre), &front);
    EXPECT_EQ(ui.Raycast({270 + 80, 480}), &back);  // inside back only (front spans 50 px each side)
    EXPECT_EQ(ui.Raycast({10, 10}), nullptr);
    front.SetRaycastTarget(false);
    EXPECT_EQ(ui.Raycast(centre), &back);
    // The target flag is restored first, so the next miss of the front image can only come from
    // its canvas group.
    front.SetRaycastTarget(true);
    front.GetObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    EXPECT_EQ(ui.Raycast(centre), &back);
    back.GetObject().SetActive(false);
    EXPECT_EQ(ui.Raycast(centre), nullptr);
    // The back image is made active again so that the last miss is due to the disabled canvas and
    // not to a hidden image.
    back.GetObject().SetActive(true);
    canvas.SetEnabled(false);
    EXPECT_EQ(ui.Raycast(centre), nullptr);
    EXPECT_TRUE(ui.BuildDrawList().Quads.empty());
}

TEST_F(UiLayoutTest, LaterRootCanvasesBySortingOrderAreOnTop) {
    Canvas& low = MakeCanvas("low");
    Canvas& high = MakeCanvas("high");
    high.SetSortingOrder(5);
    Image& a = MakeImage(high, "a", {0, 0}, {100, 100});
    Image& b = MakeImage(low, "b", {0, 0}, {100, 100});
    EXPECT_EQ(UiService::Instance().Raycast({270, 480}), &a);
    // `high` was created last, so the change of the topmost image comes from the sorting order and
    // not from the order of creation.
    high.SetSortingOrder(-1);
    EXPECT_EQ(UiService::Instance().Raycast({270, 480}), &b);
}

TEST_F(UiLayoutTest, NestedCanvasDisabledHidesItsSubtree) {
    Canvas& root = MakeCanvas();
    UiRect& pageRect = MakeRect(root, "page", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    SceneObject& pageObj = pageRect.GetObject();
    // Only the rectangle component goes; its object stays and gets a canvas instead, which carries
    // anchors and a size of its own. The frame is stepped before the canvas is added.
    Destroy(pageRect);
    StepFrames(1);
    Canvas& page = pageObj.AddComponent<Canvas>();
    page.SetAnchors({0, 0}, {1, 1});
    page.SetSizeDelta({0, 0});
    Image& img = MakeImage(page, "img", {0, 0}, {100, 100});
    EXPECT_FALSE(page.IsRoot());
    EXPECT_EQ(UiService::Instance().Raycast({270, 480}), &img);
    // The root canvas stays enabled, so the miss below comes from the nested canvas alone.
    page.SetEnabled(false);
    EXPECT_EQ(UiService::Instance().Raycast({270, 480}), nullptr);
}

TEST_F(UiLayoutTest, VerticalLayoutStacksChildrenByPreferredHeight) {
    Engine().Input().SetScreenSize({1080, 1920});
    Canvas& canvas = MakeCanvas();
    UiRect& list = MakeRect(canvas, "list", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {500, 1000});
    auto& group = list.GetObject().AddComponent<VerticalLayoutGroup>();
    // The sides are left, right, top and bottom, as the expected boxes below show.
    group.SetPadding({10, 20, 30, 40});
    group.SetSpacing(5);
    UiRect& a = MakeRect(list, "a", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 80});
    UiRect& b = MakeRect(list, "b", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 80});
    b.GetObject().AddComponent<LayoutElement>().SetPreferredHeight(200);
    UiRect& hidden = MakeRect(list, "hidden", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 80});
    hidden.GetObject().SetActive(false);
    UiRect& c = MakeRect(list, "c", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
    UiRect& free = MakeRect(list, "free", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {10, 10});
    free.GetObject().AddComponent<LayoutElement>().SetIgnoreLayout(true);
    // The total of 410 is top padding, the heights of `a`, `b` and `c` with two gaps, and bottom
    // padding. `a` and `c` count with their own heights, `b` with its preferred 200. The hidden
    // and the ignored child add neither a height nor a gap.
    EXPECT_FLOAT_EQ(group.ApplyLayout(), 30 + 80 + 5 + 200 + 5 + 50 + 40);
    // The list's top is at y = 1920; children start 30 below and span x 10..480.
    ExpectBox(a.ScreenBox(), {10, 1920 - 30 - 80}, {480, 1920 - 30});
    // The top of `b` is 30 + 80 + 5 = 115 below the list's top, and that of `c` 115 + 200 + 5 =
    // 320. The width of 470 comes from the list, not from the children's own 100.
    ExpectBox(b.ScreenBox(), {10, 1920 - 115 - 200}, {480, 1920 - 115});
    ExpectBox(c.ScreenBox(), {10, 1920 - 320 - 50}, {480, 1920 - 320});
    // The ignored child keeps its place in the middle of the list, at (250, 1420).
    ExpectBox(free.ScreenBox(), {245, 1415}, {255, 1425});
    // The UI applies layout by itself before hit tests.
    b.GetObject().GetComponent<LayoutElement>()->SetPreferredHeight(100);
    b.GetObject().AddComponent<Image>();
    // With the new height `b` covers only 115 to 215 below the top. The point at 265 would still
    // hit it if the old layout were in use; now it falls on `c`, which has no image.
    EXPECT_EQ(UiService::Instance().Raycast({100, 1920 - 115 - 150}), nullptr);
    EXPECT_NE(UiService::Instance().Raycast({100, 1920 - 115 - 50}), nullptr);
}

TEST_F(UiLayoutTest, ImageFillsHorizontallyAndRadially) {
    Engine().Input().SetScreenSize({1080, 1920});
    Canvas& canvas = MakeCanvas();
    Image& img = MakeImage(canvas, "bar", {0, 0}, {200, 100});
    img.SetType(ImageType::Filled);
    auto bar = Texture::FromPixels("bar", 1, 1, {255, 255, 255, 255});
    bar->SetPath("textures/bar.png");
    // The sprite gets a bare pointer, so `bar` has to stay alive while draw lists are built.
    img.SetSprite({bar.get(), {0, 0, 1, 1}});
    img.SetFillAmount(0.25f);
    UiDrawList l = UiService::Instance().BuildDrawList();
    ASSERT_EQ(l.Quads.size(), 1u);
    // A quarter of the 200 pixels is drawn from the left edge, 440 to 490, and the texture is cut
    // at the same share instead of being squeezed.
    EXPECT_EQ(l.Quads[0].Min, (Vec2{440, 910}));
    EXPECT_EQ(l.Quads[0].Max, (Vec2{490, 1010}));
    EXPECT_FLOAT_EQ(l.Quads[0].Uv.z, 0.25f);
    EXPECT_EQ(l.Quads[0].Texture, "textures/bar.png");
    img.SetFillOrigin(1);
    l = UiService::Instance().BuildDrawList();
    // From the other side the last quarter remains: 590 to 640 on screen and 0.75 to 1 in the
    // texture.
    EXPECT_EQ(l.Quads[0].Min, (Vec2{590, 910}));
    EXPECT_FLOAT_EQ(l.Quads[0].Uv.x, 0.75f);
    img.SetFillAmount(2.f);
    EXPECT_FLOAT_EQ(img.FillAmount(), 1.f);

    img.SetFillMethod(FillMethod::Radial360);
    img.SetFillOrigin(2);  // from the top, clockwise
    for (float amount : {0.f, 0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(amount);
        img.SetFillAmount(amount);
        l = UiService::Instance().BuildDrawList();
        float area = 0;
        for (const UiQuad& q : l.Quads) {
            // The areas of the quads are added up, so overlapping pieces would count twice and
            // make the sum too large. For 0.25 the target is 5000 of 20000 square pixels, with a
            // tolerance of 400.
            area += (q.Max.x - q.Min.x) * (q.Max.y - q.Min.y);
            // Clockwise from the top, a quarter covers only the top-right quadrant.
            if (amount == 0.25f) {
                EXPECT_GE(q.Min.x, 540.f);
                EXPECT_GE(q.Min.y, 960.f);
            }
        }
        EXPECT_NEAR(area / (200.f * 100.f), amount, 0.02f);
    }
}

}  // namespace
