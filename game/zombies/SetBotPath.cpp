/*
 * Pushes the stored target to the agent from two places, the frame update and the agent's own
 * pre-search event.
 */
#include "game/zombies/SetBotPath.h"

#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::SetBotPath);

namespace Crushline {

void SetBotPath::OnEnable() {
    // Looked up on each enable and kept, so OnDisable unsubscribes from the same agent.
    ai = GetComponent<Platform::NavAgent>();
    if (Platform::NavAgent* agent = ai.Get()) agent->OnBeforePathSearch.Subscribe(this, &SetBotPath::UpdateDestination);
}

void SetBotPath::OnDisable() {
    if (Platform::NavAgent* agent = ai.Get())
        agent->OnBeforePathSearch.Unsubscribe(this, &SetBotPath::UpdateDestination);
}

void SetBotPath::OnFrame() {
    UpdateDestination();
}

void SetBotPath::UpdateDestination() {
    Platform::NavAgent* agent = ai.Get();
    if (!agent || !_target) return;
    agent->SetDestination(*_target);
}

}  // namespace Crushline
