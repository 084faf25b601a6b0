// Tweens of UI values and materials, and killing them by their target without completion.
#include "platform/loop/Time.h"
#include "platform/render/Material.h"
#include "platform/tween/MaterialTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using Testing::MakeCanvas;
using Testing::MakeImage;

// Starts six one-second linear tweens on five targets, steps a quarter of the way, then kills them
// by target and steps past their end. Values must stay where the kill left them, and the shared
// completion counter must stay at zero.
class UiTweensTest : public Testing::EngineTest {
protected:
    // The tests here step 1.25 in total, so a fixed step of 1000 is far longer than the whole run.
    UiTweensTest() { Time::SetFixedDeltaTime(1000.f); }
};

TEST_F(UiTweensTest, EachTargetKindAnimatesAndIsKilledByItsTargetWithoutCompletion) {
    Canvas& canvas = MakeCanvas();
    Image& image = MakeImage(canvas, "img", {0, 0}, {100, 100});
    CanvasGroup& group = image.GetObject().AddComponent<CanvasGroup>();
    Text& text = MakeImage(canvas, "label", {0, 0}, {100, 100}).GetObject().AddComponent<Text>();
    UiRect& rect = *image.Rect();
    Material& material = Material::Create("m");
    int completions = 0;
    auto done = [&] { ++completions; };
    Tweens::Fade(group, 0.f, 1.f).SetEase(Ease::Linear).OnComplete(done);
    Tweens::FillAmount(image, 0.f, 1.f).SetEase(Ease::Linear).OnComplete(done);
    Tweens::Fade(text, 0.f, 1.f).SetEase(Ease::Linear).OnComplete(done);
    Tweens::AnchorPos(rect, {100, 0}, 1.f).SetEase(Ease::Linear).OnComplete(done);
    Tweens::Fade(material, 0.f, 1.f).SetEase(Ease::Linear).OnComplete(done);
    Tweens::Color(image, {0, 0, 0, 1}, 1.f).SetEase(Ease::Linear).OnComplete(done);
    // A quarter of each linear tween: values going from 1 to 0 read 1 - 0.25 = 0.75, and the
    // anchor going from 0 to 100 reads 25.
    StepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(text.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 25.f);
    EXPECT_FLOAT_EQ(material.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(image.Color().r, 0.75f);
    EXPECT_EQ(Tweens::Kill(group), 1);
    // Two, because the fill and colour tweens both target the image; the group's fade counts
    // separately although its component sits on the same object.
    EXPECT_EQ(Tweens::Kill(image), 2);
    EXPECT_EQ(Tweens::Kill(text), 1);
    EXPECT_EQ(Tweens::Kill(rect), 1);
    EXPECT_EQ(Tweens::Kill(material), 1);
    // Another 4 x 0.25 passes the one-second duration, so a tween that survived its kill would
    // finish and raise the counter.
    StepFrames(4, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(material.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 25.f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
