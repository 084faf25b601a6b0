// Slider: a press sets the value from the pointer's place on the track, dragging follows (clamped
// past the ends), the fill and handle show it with the handle inside the track at both ends, and
// only changes are announced.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Platform;

class SliderTest : public Testing::EngineTest {
protected:
    SliderTest() {
        // Screen 540 x 960, canvas scale 0.5: the 800-unit track spans pixels 70..470 at height 480;
        // the 60-unit handle is 30 pixels wide, so its centre travels from 85 to 455.
        Image& track = Testing::MakeImage(canvas, "Track", {0, 0}, {800, 80});
        Image& fill = Testing::MakeImage(*track.Rect(), "Fill", {0, 0}, {800, 80});
        fill.SetType(ImageType::Filled);
        UiRect& handle = Testing::MakeRect(*track.Rect(), "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {60, 0});
        slider = &track.GetObject().AddComponent<Slider>();
        slider->EditorSetup(nullptr, &fill, &handle);
        this->fill = &fill;
        this->handle = &handle;
        (void)slider->OnValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
    Canvas& canvas = Testing::MakeCanvas();
    Slider* slider = nullptr;
    Image* fill = nullptr;
    UiRect* handle = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValueAlongTheTrackClampedAtTheEnds) {
    PointerDown({177.5f, 480});
    StepFrames(1);
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill->FillAmount(), 0.25f, 1e-3f);
    EXPECT_NEAR(handle->ScreenBox().Center().x, 177.5f, 1e-2f) << "the handle sits under the finger";
    // Dragging off the track keeps following, clamped.
    PointerMove({600, 900});
    StepFrames(1);
    EXPECT_EQ(slider->Value(), 1.f);
    PointerMove({0, 480});
    StepFrames(1);
    EXPECT_EQ(slider->Value(), 0.f);
    PointerUp({362.5f, 480});
    StepFrames(1);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    EXPECT_FALSE(slider->IsDragging());
    // After the release the pointer moves freely.
    PointerMove({100, 480});
    StepFrames(1);
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-3f);
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_NEAR(changes.back(), 0.75f, 1e-3f);
}

TEST_F(SliderTest, TheHandleStaysInsideTheTrackAndAPressOnItKeepsItsValue) {
    const UiBox track = slider->GetComponent<UiRect>()->ScreenBox();
    struct Case {
        float Value, Left, Right;
    };
    for (const Case& c : {Case{0.f, 70, 100}, Case{0.5f, 255, 285}, Case{1.f, 440, 470}}) {
        slider->SetValue(c.Value, false);
        const UiBox box = handle->ScreenBox();
        EXPECT_NEAR(box.Min.x, c.Left, 1e-2f) << c.Value;
        EXPECT_NEAR(box.Max.x, c.Right, 1e-2f) << c.Value;
        EXPECT_GE(box.Min.x, track.Min.x - 1e-2f);
        EXPECT_LE(box.Max.x, track.Max.x + 1e-2f);
        EXPECT_NEAR(slider->ValueAt(box.Center()), c.Value, 1e-4f) << "a press on the handle moves nothing";
    }
}

TEST_F(SliderTest, SilentSetsAndRepeatsAnnounceNothingAndABlockedGroupTakesNoPress) {
    slider->SetValue(0.4f, false);
    EXPECT_EQ(fill->FillAmount(), 0.4f);
    slider->SetValue(0.4f);
    slider->SetValue(7.f);
    EXPECT_EQ(slider->Value(), 1.f);
    EXPECT_EQ(changes, std::vector<float>{1.f});
    slider->GetObject().AddComponent<CanvasGroup>().SetInteractable(false);
    PointerDown({170, 480});
    StepFrames(1);
    EXPECT_EQ(slider->Value(), 1.f);
}

}  // namespace
