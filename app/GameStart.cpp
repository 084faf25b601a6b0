/*
 * Prepares a run in the live engine: the physics settings first, then an optional override of the
 * level order, then a request for scene 0. A physics settings file that fails to load is logged
 * and the start goes on, while an unknown scene name throws before any scene is requested. A
 * separate query reads page visibility to tell when the start screen is uncovered.
 */
#include "app/GameStart.h"

#include "core/runtime/boot/Settings.h"
#include "core/runtime/scenes/LevelsTree.h"
#include "core/runtime/scenes/LevelsTreeManager.h"
#include "core/ui/Page.h"
#include "core/ui/PageName.h"
#include "core/ui/UiManager.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace Crushline::App {
namespace {

// A missing UI manager or page counts as not shown, so StartScreenShown treats an absent black
// screen as gone.
bool PageShown(Core::PageName name) {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    const Core::UI::Page* page = ui ? ui->FindPage(name) : nullptr;
    return page && page->IsVisible();
}

}  // namespace

void ApplyPhysicsSettings() {
    constexpr std::string_view path = "settings/Physics.json";
    // Having no file is a normal case: it returns before the load, so nothing is logged.
    if (!std::filesystem::exists(Platform::ContentRoot::Resolve(path))) return;
    try {
        // The pointer form of the cast gives null for an asset of another type; the throw below
        // sends that case through the same log line as a failed load.
        auto* settings = dynamic_cast<Platform::PhysicsSettings*>(&Platform::AssetStore::Instance().Load(path));
        if (!settings) throw std::runtime_error("not a Platform::PhysicsSettings");
        Platform::PhysicsWorld::Instance().Apply(*settings);
    } catch (const std::exception& e) {
        Platform::Log::Error("{}: {}; the physics defaults stay", path, e.what());
    }
}

void PlaceSceneInLevelOrder(const std::string& name) {
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    int index = -1;
    // Stops at the first match, so the lowest index wins if two names differ only in case. Sizes
    // are compared first because std::equal reads as many characters from name as scene has.
    for (int i = 0; i < loader.SceneCount() && index < 0; ++i) {
        const std::string& scene = loader.SceneName(i);
        if (scene.size() == name.size() && std::equal(scene.begin(), scene.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            index = i;
    }
    auto* manager = Core::Settings::Settings::GetSettingsObject<Core::Settings::LevelsTreeManager>();
    Core::Levels::LevelsTree* tree = manager ? manager->LevelsTree() : nullptr;
    if (index < 0 || !tree) throw std::runtime_error("--scene " + name + ": no such scene in the build list");
    std::vector<Platform::Ref<Core::Levels::LevelNode>> force, sequence, loop;
    tree->GetGropes(force, sequence, loop);
    for (auto* nodes : {&sequence, &loop})
        for (const auto& node : *nodes)
            if (node) node->BuildIndex = index;
    Platform::Log::Info("every level of this run plays the scene {} ({})", loader.SceneName(index), index);
}

void StartGame(const std::string& scene) {
    ApplyPhysicsSettings();
    if (!scene.empty()) PlaceSceneInLevelOrder(scene);
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    // An empty build list has no index 0 to ask for, so the load is skipped.
    if (loader.SceneCount() > 0) (void)loader.LoadScene(0, Platform::LoadSceneMode::Single);
}

bool StartScreenShown() {
    return PageShown(Core::PageName::TapToStart) && !PageShown(Core::PageName::BlackScreen);
}

}  // namespace Crushline::App
