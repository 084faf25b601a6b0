/*
 * Checks how haptic pulses travel from the service to a backend and what each kind becomes there.
 * The fixture registers the service with a recording backend, plays through the service's current
 * instance and compares the recorded pulses with a literal list. The two plain tests use no
 * engine: one asks for the rumble of each kind, the other plays on the SDL backend directly and
 * reads the captured log.
 */
#include "platform/services/HapticsService.h"
#include "platform/services/SdlHapticsBackend.h"
#include "tests/support/EngineTest.h"

namespace {

using Platform::HapticKind;
using Platform::HapticPulse;
using Platform::HapticsService;
using Platform::RecordingHapticsBackend;

class HapticsServiceTest : public Testing::EngineTest {
protected:
    HapticsServiceTest() {
        auto backend = std::make_unique<RecordingHapticsBackend>();
        // The raw pointer is taken before the move below hands ownership to the service;
        // afterwards `backend` is empty.
        Recorder = backend.get();
        Engine().AddService<HapticsService>(std::move(backend));
    }
    RecordingHapticsBackend* Recorder = nullptr;
};

TEST_F(HapticsServiceTest, PassesEachPulseWithItsFlagsAndMapsBadKindsToNone) {
    HapticsService::Current().Play(HapticKind::LightImpact, true, false, -1);
    HapticsService::Current().Play(HapticKind::MediumImpact, false, true, 2);
    // Only the kind is replaced for 9, 42 and -1; the flags and the index still arrive as given.
    HapticsService::Current().Play(static_cast<HapticKind>(9), true, false, -1);
    HapticsService::Current().Play(static_cast<HapticKind>(42), true, false, -1);
    HapticsService::Current().Play(static_cast<HapticKind>(-1), true, false, -1);
    const std::vector<HapticPulse> expected = {{HapticKind::LightImpact, true, false, -1},
                                               {HapticKind::MediumImpact, false, true, 2},
                                               {HapticKind::None, true, false, -1},
                                               {HapticKind::None, true, false, -1},
                                               {HapticKind::None, true, false, -1}};
    EXPECT_EQ(Recorder->Pulses(), expected);
}

TEST(HapticKind, EveryKindButNoneRumbles) {
    // Kinds 0 to 8 must rumble; 9 already arrives as None in the test above.
    for (int k = 0; k < 9; ++k) {
        const auto r = Platform::RumbleOf(static_cast<HapticKind>(k));
        EXPECT_GT(r.Milliseconds, 0u) << k;
        EXPECT_GT(int(r.Low) + int(r.High), 0) << k;
    }
    EXPECT_EQ(Platform::RumbleOf(HapticKind::None).Milliseconds, 0u);
}

// Without a game controller the pulse is only noted in the debug log; None is not even noted.
TEST(SdlHaptics, WithoutAControllerThePulseIsLoggedAtDebugLevel) {
    Platform::LogCapture log;
    Platform::SdlHapticsBackend backend;
    backend.Play({HapticKind::HeavyImpact, true, false, -1});
    backend.Play({HapticKind::None, true, false, -1});
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "HeavyImpact pulse"));
    EXPECT_EQ(log.Count("pulse"), 1);
}

}  // namespace
