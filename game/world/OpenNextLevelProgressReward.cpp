/*
 * Opens the next level when its star is claimed, by way of the world's progression, which raises
 * the event for its listeners. The progression is required, and its absence throws only after the
 * base claim has run; the popup is skipped when there is no UiManager.
 */
#include "game/world/OpenNextLevelProgressReward.h"

#include "core/ui/Page.h"
#include "core/ui/PageName.h"
#include "core/ui/UiManager.h"
#include "game/feedback/GameSounds.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::OpenNextLevelProgressReward);

namespace Crushline {

void OpenNextLevelProgressReward::ClaimReward(Platform::Vec3 progressBarStarPosition,
                                              Platform::Vec3 progressRewardPosition) {
    ProgressReward::ClaimReward(progressBarStarPosition, progressRewardPosition);
    WorldManager* world = WorldManager::Instance();
    LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (!progression)
        throw std::runtime_error("OpenNextLevelProgressReward: no world level progression to open the next level");
    // Opened before the sound and the popup, so the new state already holds when the player is
    // told.
    progression->SetOpenedNextLevel(true);
    (void)GameSounds::Play(Core::Sfx::UnlockNotice);
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance())
        ui->GetPage(Core::PageName::NextLevelUnlockedPopup).Show(false);
}

}  // namespace Crushline
