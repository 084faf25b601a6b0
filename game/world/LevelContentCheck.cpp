/*
 * Goes through the scenes for Level components and reports those with no zombie container or with
 * one that holds no zombie. The registered check and Run share CheckLevels, so both give the same
 * findings.
 */
#include "game/world/LevelContentCheck.h"

#include "game/world/Level.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

namespace Crushline {
namespace {

void CheckLevels(Platform::ContentCheck::Context& c) {
    for (const auto& scene : c.Scenes()) {
        if (!scene.Scene) continue;
        for (Platform::Transform* root : scene.Scene->Roots())
            for (Level* level : root->GetObject().GetComponentsInChildren<Level>(true)) {
                // Counting uses Level::FindBot, as Level::OnStart does, so the check and the game
                // agree on what a zombie is. A missing container is reported apart, because
                // OnStart throws on it.
                Platform::SceneObject* container = level->BotsContainer();
                if (!container)
                    c.Problem(scene.Path, "", level->GetObject().Path() + ": the level has no zombie container");
                else if (Level::FindBot(container->GetTransform()) == 0)
                    c.Problem(scene.Path, "",
                              level->GetObject().Path() +
                                  ": the zombie container holds no zombie, so the level's progress cannot rise");
            }
    }
}

PLATFORM_REGISTER_CONTENT_CHECK(CheckLevels);

}  // namespace

void LevelContentCheck::Run(Platform::ContentCheck::Context& context) {
    CheckLevels(context);
}

}  // namespace Crushline
