/*
 * Reaches the authoring listing by casting the tree's root to RootNode, so a missing tree and a
 * root of another kind both give null.
 */
#include "core/runtime/scenes/LevelsTreeManager.h"

PLATFORM_REGISTER_TYPE(Core::Settings::LevelsTreeManager);

namespace Core::Settings {

const std::vector<Levels::LevelInTreeContainer>* LevelsTreeManager::LevelsInTree() const {
    const Levels::LevelsTree* tree = _levelsTree.Get();
    if (!tree) return nullptr;
    const auto* root = dynamic_cast<const Levels::RootNode*>(tree->RootNode.Get());
    return root ? &root->LevelsInTree : nullptr;
}

}  // namespace Core::Settings
