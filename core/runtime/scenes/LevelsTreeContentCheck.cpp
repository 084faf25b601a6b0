/*
 * Validates the level order before boot by running the same GetGropes split that the controller
 * uses, then walking the chain again to pin faults to single nodes. Faults are reported through
 * the context rather than thrown, so one run can list several.
 */
#include "core/runtime/scenes/LevelsTreeContentCheck.h"

#include "core/runtime/boot/Settings.h"
#include "core/runtime/scenes/LevelsTreeManager.h"
#include "core/runtime/scenes/LoopNode.h"
#include "core/runtime/scenes/SequenceNode.h"

#include "platform/content/BuildList.h"

#include <fmt/format.h>

#include <stdexcept>
#include <unordered_set>

namespace Core::Levels {
namespace {

void CheckTree(Platform::ContentCheck::Context& c, const LevelsTree& tree) {
    // Without a root there is no chain to split, and the walk below dereferences RootNode.
    if (!tree.RootNode) {
        c.Problem(tree.Path(), "/RootNode", "the level tree has no root node");
        return;
    }
    std::vector<Platform::Ref<LevelNode>> force, sequence, loop;
    try {
        tree.GetGropes(force, sequence, loop);
    } catch (const std::invalid_argument& e) {
        c.Problem(tree.Path(), "/RootNode", fmt::format("{} (the chain must end)", e.what()));
        // Returning here is required: the second walk has no cycle detection and would never end
        // on a chain that loops back.
        return;
    }
    // This tests the size only. A null entry left by a node of another kind counts as filling the
    // group, and the walk below reports that node.
    if (force.empty())
        c.Problem(tree.Path(), "/RootNode",
                  "the force group is empty: the chain needs a level before its first marker");
    if (loop.empty())
        c.Problem(tree.Path(), "/RootNode",
                  "the loop group is empty: the chain needs a LoopNode with at least one level after it");

    // Walk the chain once more to name the node of each fault (the chain is known to end here).
    const Platform::BuildList* build = c.Build();
    // Starts after the root, as GetGropes does, so the root's own kind is not judged.
    for (const Node* node = tree.RootNode->ConnectedTo.Get(); node; node = node->ConnectedTo.Get()) {
        if (dynamic_cast<const SequenceNode*>(node) || dynamic_cast<const LoopNode*>(node)) continue;
        const auto* level = dynamic_cast<const LevelNode*>(node);
        if (!level) {
            c.Problem(node->Path(), "",
                      fmt::format("node {} in the level chain is not a level, sequence or loop node", node->Name()));
            // Skips the build index test, which needs a level node, but goes on to the rest of the
            // chain.
            continue;
        }
        // The index test is skipped when the context has no build list to compare with.
        if (build && !build->Find(level->BuildIndex))
            c.Problem(level->Path(), "/BuildIndex",
                      fmt::format("build index {} is not in the build list (build.json has {} scenes)",
                                  level->BuildIndex, build->Count()));
    }
}

void CheckLevelsTrees(Platform::ContentCheck::Context& c) {
    const std::string folder = std::string("resources/") + Settings::Settings::Folder;
    // Each manager is checked separately, so a tree named by two managers is reported twice.
    for (const Settings::LevelsTreeManager* manager : c.AssetsOf<Settings::LevelsTreeManager>(folder)) {
        if (const LevelsTree* tree = manager->LevelsTree())
            CheckTree(c, *tree);
        else
            c.Problem(manager->Path(), "/_levelsTree", "the level tree manager names no level tree");
    }
}

PLATFORM_REGISTER_CONTENT_CHECK(CheckLevelsTrees);

}  // namespace

void LevelsTreeContentCheck::Run(Platform::ContentCheck::Context& context) {
    CheckLevelsTrees(context);
}

}  // namespace Core::Levels
