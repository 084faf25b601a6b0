// The real level 1 drawn offscreen at the upgrade house: a zombie that walks up between the camera
// and the parked vehicle is hidden, so the vehicle shows whole above the upgrade popup; one beyond
// the vehicle stays drawn, and the hidden one is drawn again once the view ends.
#include "core/runtime/scenes/SceneManager.h"
#include "game/loot/StartPlatform.h"
#include "game/upgrades/UpgradeHouse.h"
#include "game/vehicle/CameraController.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/UpgradeViewClearer.h"
#include "game/world/Level.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"

#include "platform/content/SceneLoader.h"
#include "platform/object/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/GameScreenshotFixture.h"

#include <algorithm>
#include <vector>

namespace {

using namespace Crushline;

class UpgradeViewClearerTest : public Testing::GameScreenshotFixture {
protected:
    static std::vector<Bot*> Zombies() {
        for (Platform::Scene* scene : Platform::SceneLoader::Instance().LoadedScenes())
            for (Platform::Transform* root : scene->Roots())
                if (Level* level = root->GetObject().GetComponent<Level>())
                    return level->BotsContainer()->GetComponentsInChildren<Bot>();
        return {};
    }
    // The vehicle's orange paint in a square about a screen point.
    static int PaintPixels(const Platform::PixelImage& image, Platform::Vec3 centre, int half) {
        int count = 0;
        for (int y = std::max(0, int(centre.y) - half); y < std::min(image.Height, int(centre.y) + half); ++y)
            for (int x = std::max(0, int(centre.x) - half); x < std::min(image.Width, int(centre.x) + half); ++x) {
                const Platform::Rgba c = image.At(x, y);
                count += c.r > 0.55f && c.g > 0.25f && c.g < 0.7f * c.r && c.b < 0.5f * c.g;
            }
        return count;
    }
    static bool AllDrawn(const Bot& zombie) {
        for (const Platform::MeshRenderer* r : zombie.GetObject().GetComponentsInChildren<Platform::MeshRenderer>())
            if (!r->Enabled()) return false;
        return true;
    }
    static void Place(Bot& zombie, Platform::Vec3 position) {
        zombie.GetTransform().SetPosition(position);
        Platform::PhysicsWorld::Instance().SyncTransforms();
    }
};

TEST_F(UpgradeViewClearerTest, AZombieBetweenTheCameraAndTheParkedVehicleIsHiddenUntilTheViewEnds) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(30);
    PointerDown({270, 300});
    StepFrames(1);
    PointerUp({270, 300});
    StepFrames(5);
    WorldManager& world = *WorldManager::Instance();
    world.StartPlatform()->GetHouse<UpgradeHouse>().StartInteract();
    StepFrames(110);  // parked, the camera turned, the popup in
    CameraController& cameraController = *world.CameraController();
    ASSERT_EQ(cameraController.State(), CameraState::PlayerUpgradeView);
    const UpgradeViewClearer& clearer = *cameraController.GetObject().GetComponent<UpgradeViewClearer>();

    const Platform::Camera& camera = *cameraController.Camera();
    const Platform::Vec3 car = world.Player()->GetTransform().Position();
    const Platform::Vec3 carOnScreen = camera.WorldToScreenPoint(car + Platform::Vec3{0, 0.9f, 0});
    const int clear = PaintPixels(RenderFrame(), carOnScreen, 110);
    ASSERT_GT(clear, 1500) << "the vehicle is not in the upgrade view";

    // One zombie 2 m in front of the vehicle towards the camera, one 2.5 m beyond it.
    const std::vector<Bot*> zombies = Zombies();
    ASSERT_GE(zombies.size(), 2u);
    Bot& between = *zombies[0];
    Bot& beyond = *zombies[1];
    Platform::Vec3 towardsCamera = camera.GetTransform().Position() - car;
    towardsCamera.y = 0;
    towardsCamera = Platform::Normalize(towardsCamera);
    Place(between, car + towardsCamera * 2.f);
    Place(beyond, car - towardsCamera * 2.5f);
    const Platform::PixelImage crowded = RenderFrame();
    Keep(crowded, "upgrade-view-zombie-in-front.png");
    EXPECT_TRUE(clearer.IsHidden(between.GetObject()));
    EXPECT_FALSE(AllDrawn(between));
    EXPECT_FALSE(clearer.IsHidden(beyond.GetObject()));
    EXPECT_TRUE(AllDrawn(beyond));
    EXPECT_GT(PaintPixels(crowded, carOnScreen, 110), clear * 9 / 10) << "the zombie hides the vehicle";

    // Stepping out of the line, or the view ending, draws it again.
    Place(between, car + Platform::Vec3{0, 0, 9});
    StepFrames(1);
    EXPECT_FALSE(clearer.IsHidden(between.GetObject()));
    EXPECT_TRUE(AllDrawn(between));
    Place(between, car + towardsCamera * 2.f);
    StepFrames(1);
    ASSERT_TRUE(clearer.IsHidden(between.GetObject()));
    cameraController.SetCameraState(CameraState::GameplayView);
    StepFrames(1);
    EXPECT_FALSE(clearer.IsHidden(between.GetObject()));
    EXPECT_TRUE(AllDrawn(between));
}

}  // namespace
