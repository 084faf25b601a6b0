// PageName: the key of every registered page; the page manager finds pages by it.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(PageName, TapToStart, GameplayPage, WinPage, LosePage, BlackScreen, NextLevelUnlockedPopup,
              NextLevelConfirmPopup, BoosterPopup, UpgradePopup, QuitConfirmPopup, SettingsPopup, ResetProgressPopup)

}  // namespace Core
