// An offscreen picture of the authored vehicle on plain ground from the authored gameplay camera:
// the body's paint, the roller's spikes and the wheels land where the camera puts them, and the
// upgrade view brings the camera close. The PNGs are kept in the temporary folder to look at.
#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/vehicle/CameraController.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/WeaponToothContainer.h"
#include "platform/content/AssetStore.h"
#include "platform/content/TemplateStore.h"
#include "platform/object/Layers.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/render/OffscreenFixture.h"

#include <filesystem>

namespace {

using namespace Platform;
using namespace Crushline;

class VehicleScreenshotTest : public Testing::OffscreenFixture {
protected:
    void BuildScene() {
        Prefs::DeleteAll();
        auto& upgrades = SceneObject::Create("UpgradeSystem").AddComponent<UpgradeSystem>();
        for (const char* key : {"SpikeRings", "NumberOfSpikes", "SpikeSize", "RotationSpeed", "CarSpeed", "Capacity"})
            upgrades.AddData(dynamic_cast<PlayerUpgradeData*>(
                &AssetStore::Instance().Load(std::string("settings/Upgrades/") + key + ".json")));

        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(Layers::NameToLayer("Ground"));
        ground.GetTransform().SetLocalScale({10, 1, 10});
        ground.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Plane);
        ground.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Ground", {0.42f, 0.55f, 0.33f}));
        auto& floor = ground.AddComponent<BoxCollider>();
        floor.SetSize({10, 0.2f, 10});
        floor.SetCenter({0, -0.1f, 0});

        SceneObject& sun = SceneObject::Create("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();

        vehicle = &Clone(TemplateStore::Instance().Load("templates/Player.json"));
        rig = &Clone(TemplateStore::Instance().Load("templates/CameraRig.json"));
        CameraController& controller = *rig->GetComponent<CameraController>();
        controller.EditorSetup(*vehicle, *controller.CameraFollowPoint(), nullptr);
        vehicle->GetComponent<Player>()->Init();
    }
    Rgba PixelOf(const PixelImage& img, Vec3 world) {
        const Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return img.At(int(s.x), int(s.y));
    }
    /// The share of the picture in the vehicle's paint (orange: red well above blue).
    // The share of the picture's pixels that are the vehicle's orange paint, counting only rows at
    // or above `fromHeight` (0 the bottom, 1 the top).
    static float PaintShare(const PixelImage& img, float fromHeight = 0.f) {
        int paint = 0;
        for (int y = int(fromHeight * float(img.Height)); y < img.Height; ++y)
            for (int x = 0; x < img.Width; ++x) {
                const Rgba c = img.At(x, y);
                if (c.r > 0.2f && c.r > c.b * 2.5f && c.g > c.b * 1.3f) ++paint;
            }
        return float(paint) / float(img.Width * img.Height);
    }
    void Save(const PixelImage& img, const std::string& name) {
        EXPECT_TRUE(img.SavePng((std::filesystem::temp_directory_path() / name).string()));
    }
    SceneObject* vehicle = nullptr;
    SceneObject* rig = nullptr;
};

TEST_F(VehicleScreenshotTest, TheVehicleReadsFromTheGameplayCamera) {
    BuildScene();
    StepFrames(30);
    PixelImage img = RenderFrame();
    Save(img, "crushline-vehicle-gameplay.png");

    // Orange paint on the hood, the cabin's roof; the roller's drum and spikes in front.
    const Rgba hood = PixelOf(img, {0, 1.45f, 1.2f});
    EXPECT_GT(hood.r, hood.b * 2.f) << "paint is orange";
    const Rgba roof = PixelOf(img, {0, 2.05f, 0});
    EXPECT_GT(roof.r, roof.b * 2.f);
    const float share = PaintShare(img);
    EXPECT_GT(share, 0.005f);
    EXPECT_LT(share, 0.08f) << "from the gameplay view the vehicle is a small part of the picture";
    const Rgba ground = PixelOf(img, {0, 0, 8});
    EXPECT_GT(ground.g, ground.r) << "the ground ahead is in view";
    const Vec3 ahead = Camera::Main()->WorldToScreenPoint({0, 0, 25});
    EXPECT_GT(ahead.y, 0.f);
    EXPECT_LT(ahead.y, float(img.Height)) << "25 m of ground ahead are on screen";
}

TEST_F(VehicleScreenshotTest, TheUpgradeViewBringsTheCameraClose) {
    BuildScene();
    StepFrames(5);
    const float far = Distance(Camera::Main()->GetTransform().Position(), vehicle->GetTransform().Position());
    rig->GetComponent<CameraController>()->SetCameraState(CameraState::PlayerUpgradeView);
    StepFrames(90);
    const float close = Distance(Camera::Main()->GetTransform().Position(), vehicle->GetTransform().Position());
    EXPECT_LT(close, far / 2.f);
    PixelImage img = RenderFrame();
    Save(img, "crushline-vehicle-upgrade-view.png");
    // The close view holds the vehicle in the top of the screen, above the upgrade popup that
    // covers the bottom 58 %.
    EXPECT_GT(PaintShare(img), 0.04f) << "the vehicle fills much of the close view";
    EXPECT_GT(PaintShare(img, 0.58f), 0.9f * PaintShare(img)) << "the vehicle stands above the popup's part";
}

}  // namespace
