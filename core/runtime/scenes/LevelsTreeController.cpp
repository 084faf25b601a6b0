/*
 * Decides which level comes next and asks for its scene. Init must run first: it claims the single
 * instance, stores the tree's groups and starts at the first force node. LoadNextScene then
 * advances through NextNode, which follows the chain links and falls back on the saved level
 * index. PeekNextNode runs the same rules on a copy of the state, to choose what to prefetch.
 */
#include "core/runtime/scenes/LevelsTreeController.h"

#include "core/runtime/boot/SingleInstance.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LoopNode.h"
#include "core/runtime/scenes/SequenceNode.h"

#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::LevelsTreeController);

namespace Core {
namespace {

Levels::LevelNode* AsLevel(Levels::Node* node) {
    return dynamic_cast<Levels::LevelNode*>(node);
}

}  // namespace

LevelsTreeController* LevelsTreeController::Instance() {
    return SingleInstance<LevelsTreeController>::Get();
}

void LevelsTreeController::ResetInstanceForTests() {
    SingleInstance<LevelsTreeController>::Reset();
}

void LevelsTreeController::Init(Levels::LevelsTree* levelsTree) {
    // A second controller leaves before touching its members, so the live service keeps its place
    // in the chain.
    if (LevelsTreeController* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    if (!levelsTree) throw std::invalid_argument("LevelsTreeController: no level tree is set");
    // The groups are built in locals and checked first, so a throw from a looping chain or a
    // missing first level leaves the instance unclaimed and the members unchanged.
    std::vector<Platform::Ref<Levels::LevelNode>> force, sequence, loop;
    levelsTree->GetGropes(force, sequence, loop);
    if (force.empty() || !force.front())
        throw std::invalid_argument(
            fmt::format("LevelsTreeController: level tree {0} has no first force node", levelsTree->Name()));
    (void)SingleInstance<LevelsTreeController>::Claim(*this, true);
    _levelsTree = levelsTree;
    _forceNodes = std::move(force);
    _startSequenceNodes = std::move(sequence);
    _loopNodes = std::move(loop);
    _currentLevelNode = _forceNodes.front();
}

Levels::LevelNode* LevelsTreeController::GetNodeByLevelIndex() const {
    // A negative saved index (a damaged save) counts as the first level rather than indexing
    // before the start of the sequence.
    const int level = std::max(0, PrefsContainer::Level());
    const int s = static_cast<int>(_startSequenceNodes.size());
    // Indices below the sequence size select directly; the rest wrap round the loop. With 3
    // sequence and 4 loop levels, saved level 1 gives sequence entry 1, while level 9 gives (9 -
    // 3) mod 4 = 2, loop entry 2.
    if (level < s) return _startSequenceNodes[static_cast<size_t>(level)].Get();
    const int n = static_cast<int>(_loopNodes.size());
    if (n == 0)
        throw std::out_of_range(fmt::format(
            "LevelsTreeController: saved level {0} is past the start sequence and the loop is empty", level));
    const int index = static_cast<int>(std::fmod(static_cast<float>(level - s), static_cast<float>(n)));
    return _loopNodes[static_cast<size_t>(index)].Get();
}

// While the flag is set, links are followed until the sequence marker, where the saved level picks
// the entry point. After that the links decide: with sequence A, B and loop C, D, entering at B
// continues C, D, C, D. A null candidate in either phase falls back on the saved level.
Levels::LevelNode* LevelsTreeController::NextNode(Levels::LevelNode* current, bool& firstSequenceEnter) const {
    Levels::Node* next = current ? current->ConnectedTo.Get() : nullptr;
    Levels::LevelNode* candidate = nullptr;
    if (firstSequenceEnter) {
        if (!next) {
            candidate = nullptr;
        } else if (dynamic_cast<Levels::SequenceNode*>(next)) {
            firstSequenceEnter = false;
            candidate = GetNodeByLevelIndex();
        } else {
            candidate = AsLevel(next);
        }
    } else {
        // The marker has no scene, so the step goes over it to the first loop level.
        if (dynamic_cast<Levels::LoopNode*>(next)) {
            candidate = AsLevel(next->ConnectedTo.Get());
        } else if (!next) {
            // The end of the chain wraps to the front of the loop, which must exist.
            if (_loopNodes.empty())
                throw std::out_of_range("LevelsTreeController: the chain ended and the loop is empty");
            candidate = _loopNodes.front().Get();
        } else {
            candidate = AsLevel(next);
        }
    }
    return candidate ? candidate : GetNodeByLevelIndex();
}

void LevelsTreeController::SetNextNode() {
    // NextNode clears the member flag through its reference parameter, so entering the sequence is
    // remembered for later steps.
    _currentLevelNode = NextNode(_currentLevelNode.Get(), _isFirstSequenceEnter);
}

Levels::LevelNode* LevelsTreeController::PeekNextNode() const {
    // Works on a copy, because NextNode may clear the flag and a forecast must not use up the real
    // first entry.
    bool firstSequenceEnter = _isFirstSequenceEnter;
    try {
        return NextNode(_currentLevelNode.Get(), firstSequenceEnter);
    } catch (const std::exception&) {
        // An empty loop throws in NextNode; for a forecast that just means there is nothing to
        // name.
        return nullptr;
    }
}

void LevelsTreeController::LoadNextScene(LoadSceneType loadSceneMode, bool isAsynk) {
    SetNextNode();
    Levels::LevelNode* node = _currentLevelNode.Get();
    // Null is possible here because a group can hold null entries for nodes of another kind.
    if (!node) throw std::out_of_range("LevelsTreeController: the next node of the level tree is not a level node");
    node->Load(loadSceneMode, isAsynk);
    // The scene after this one is read and parsed off the main thread meanwhile, so that its load
    // only makes the objects.
    if (Levels::LevelNode* after = PeekNextNode(); after && after->BuildIndex != node->BuildIndex)
        Platform::SceneLoader::Instance().Prefetch(after->BuildIndex);
}

// The current node moves during LoadNextScene, so a call made after it unloads the newly requested
// scene, not the previous one.
void LevelsTreeController::UnloadCurrentLevel() {
    if (Levels::LevelNode* node = _currentLevelNode.Get()) node->Unloud();
}

}  // namespace Core
