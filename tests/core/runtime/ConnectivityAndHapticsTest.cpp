// The connectivity probe against a local server, and haptic pulses by kind.
#include "core/runtime/connectivity/NetworkConnection.h"
#include "core/runtime/connectivity/TapticManager.h"

#include "platform/prefs/Prefs.h"
#include "platform/services/HapticsBackend.h"
#include "platform/services/HapticsService.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LocalHttpServer.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace {

using ::testing::ElementsAre;

// Game time moves with the stepped frames while real transfers need wall-clock time, so each test
// chooses between plain steps and steps with a pause.
class NetworkConnectionTest : public Testing::EngineTest {
protected:
    // The URL is set before the component exists, so the probe finds it from the start. The
    // subscription comes after AddComponent, so a change raised during creation would not be
    // recorded.
    NetworkConnection& StartProbe(const std::string& url) {
        NetworkConnection::SetDefaultProbeUrl(url);
        auto& probe = Platform::SceneObject::Create("NetworkConnection").AddComponent<NetworkConnection>();
        probe.OnChangedInternetConnection.Subscribe([this](bool up) { Changes.push_back(up); });
        return probe;
    }
    // Transfers advance by wall-clock time, so frames here leave them a moment.
    void StepWithPause(int frames) {
        // With 200 frames this gives the server at least 400 ms of real time, while the game clock
        // moves by about 3.3 seconds.
        for (int i = 0; i < frames; ++i) {
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The default URL is static and would otherwise leave later tests probing a local server that
    // is gone.
    ~NetworkConnectionTest() override { NetworkConnection::SetDefaultProbeUrl("https://deb.debian.org/"); }

    // One entry for each event in the order received; true means the connection came up.
    std::vector<bool> Changes;
};

TEST_F(NetworkConnectionTest, ReportsOneChangeWhenTheServerIsUpAndOneWhenItGoesDown) {
    Testing::LocalHttpServer server(true);
    NetworkConnection& probe = StartProbe(server.Url());
    StepWithPause(200);  // several probes, about a second apart
    // Several probes succeed but only one entry appears, because the event marks a change of state
    // and not each result.
    EXPECT_THAT(Changes, ElementsAre(true));
    EXPECT_TRUE(probe.IsHasConnection());
    // Shows that the single entry above was not merely the outcome of a single request.
    EXPECT_GE(server.Requests(), 2);

    server.Stop();
    StepWithPause(200);
    EXPECT_THAT(Changes, ElementsAre(true, false));
    EXPECT_FALSE(probe.IsHasConnection());
}

TEST_F(NetworkConnectionTest, RequestHangingPastFiveSecondsCountsAsAConnection) {
    Testing::LocalHttpServer silent(false);
    NetworkConnection& probe = StartProbe(silent.Url());
    // Plain steps are enough, as the limit runs on game time: 240 frames make 4 seconds, and the
    // next 120 bring it to 6, past the limit of five.
    StepFrames(60 * 4);  // 4 game seconds: not yet judged
    EXPECT_TRUE(Changes.empty());
    StepFrames(60 * 2);
    EXPECT_THAT(Changes, ElementsAre(true));
    EXPECT_TRUE(probe.IsHasConnection());
}

using TapticManagerTest = Testing::EngineTest;

TEST_F(TapticManagerTest, PlaysTheKindAskedAndNoneForValuesFromNineUp) {
    auto backend = std::make_unique<Platform::RecordingHapticsBackend>();
    // The reference is taken before the move, which leaves the unique_ptr empty; the object itself
    // lives on in the service.
    Platform::RecordingHapticsBackend& pulses = *backend;
    Engine().AddService<Platform::HapticsService>(std::move(backend));
    auto& taptic = Platform::SceneObject::Create("TapticManager").AddComponent<Core::TapticManager>();
    // Values 4 and 5 map to real kinds, while 9, 10 and 42 become None. Those three still reach
    // the backend, so five calls leave five records.
    for (int kind : {4, 5, 9, 10, 42}) taptic.CallTaptic(static_cast<Core::TapticType>(kind));
    std::vector<Platform::HapticKind> kinds;
    for (const auto& p : pulses.Pulses()) {
        kinds.push_back(p.Kind);
        EXPECT_TRUE(p.VibrationFallback);
        EXPECT_FALSE(p.GamepadRumble);
        EXPECT_EQ(p.Controller, -1);
    }
    using K = Platform::HapticKind;
    EXPECT_THAT(kinds, ElementsAre(K::LightImpact, K::MediumImpact, K::None, K::None, K::None));

    // The player's choice: off plays nothing and is saved; on again plays.
    ASSERT_TRUE(Core::TapticManager::IsHapticsEnabled()) << "on by default";
    Core::TapticManager::SetHapticsEnabled(false);
    // The fallback of -1 tells a saved 0 apart from a key that was never written.
    EXPECT_EQ(Platform::Prefs::GetInt(Core::TapticManager::HAPTICS_KEY, -1), 0);
    // Five pulses are recorded by now; the count stays at 5 while haptics are off and reaches 6
    // after they are on again.
    const size_t before = pulses.Pulses().size();
    taptic.CallTaptic(Core::TapticType::LightImpact);
    EXPECT_EQ(pulses.Pulses().size(), before);
    Core::TapticManager::SetHapticsEnabled(true);
    taptic.CallTaptic(Core::TapticType::LightImpact);
    EXPECT_EQ(pulses.Pulses().size(), before + 1);

    // Held by Ref because the second component's object is destroyed and a plain reference would
    // dangle. The first instance stays in charge.
    Platform::Ref<Platform::SceneObject> second = Platform::SceneObject::Create("TapticManager2");
    second->AddComponent<Core::TapticManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(Core::TapticManager::Instance(), &taptic);
}

}  // namespace
