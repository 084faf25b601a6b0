// Slider: a press sets the value from the pointer's place on the track, dragging follows (clamped
// past the ends), the fill and handle show it, and only changes are announced.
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
        // Screen 540 x 960, canvas scale 0.5: the 800-unit track spans pixels 70..470 at height 480.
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
    PointerDown({170, 480});
    StepFrames(1);
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill->FillAmount(), 0.25f, 1e-3f);
    EXPECT_NEAR(handle->AnchorMin().x, 0.25f, 1e-3f);
    // Dragging off the track keeps following, clamped.
    PointerMove({600, 900});
    StepFrames(1);
    EXPECT_EQ(slider->Value(), 1.f);
    PointerMove({0, 480});
    StepFrames(1);
    EXPECT_EQ(slider->Value(), 0.f);
    PointerUp({370, 480});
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
