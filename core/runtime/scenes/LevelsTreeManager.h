// LevelsTreeManager: settings asset that names the game's level tree, reached through the settings
// registry by the boot. Its two start options belong to the authoring tools.
#pragma once

#include "core/runtime/scenes/LevelsTree.h"
#include "core/runtime/scenes/RootNode.h"

#include "platform/content/Asset.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Core::Settings {

class LevelsTreeManager : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("_levelsTree", &LevelsTreeManager::_levelsTree);
        b.Field("_isForceStart", &LevelsTreeManager::_isForceStart);
        b.Field("_isStartOppenedScene", &LevelsTreeManager::_isStartOppenedScene);
    }

    /// The level tree, or null when none is set.
    [[nodiscard]] Levels::LevelsTree* LevelsTree() const { return _levelsTree.Get(); }
    void SetLevelsTree(Levels::LevelsTree* tree) { _levelsTree = tree; }
    /// Authoring options; the running game does not read them.
    [[nodiscard]] bool IsForceStart() const { return _isForceStart; }
    [[nodiscard]] bool IsStartOppenedScene() const { return _isStartOppenedScene; }
    /// The root node's level listing when the tree has a root node, else null (authoring view).
    [[nodiscard]] const std::vector<Levels::LevelInTreeContainer>* LevelsInTree() const;

private:
    Platform::Ref<Levels::LevelsTree> _levelsTree;
    bool _isForceStart = true;
    bool _isStartOppenedScene = true;
};

}  // namespace Core::Settings
