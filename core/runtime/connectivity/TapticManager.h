// TapticManager: the framework's haptics service. Plays one pulse of a named kind through the
// engine's haptics service, unless the player switched haptics off in the settings (a saved choice,
// on by default). One instance lives for the run; a second removes itself.
#pragma once

#include "core/runtime/connectivity/TapticType.h"

#include "platform/object/Component.h"

namespace Core {

class TapticManager : public Platform::Component {
public:
    /// Preference key of the player's haptics choice (int 1 on, 0 off; absent reads as on).
    static constexpr const char* HAPTICS_KEY = "Haptics";

    /// The live service, or null.
    [[nodiscard]] static TapticManager* Instance();

    /// The player's saved haptics choice.
    [[nodiscard]] static bool IsHapticsEnabled();
    /// Saves the player's haptics choice; while off, CallTaptic plays nothing.
    static void SetHapticsEnabled(bool enabled);

    /// Plays one pulse; kinds above None play as None; nothing while haptics are off. Returns at once.
    void CallTaptic(TapticType tapticType);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Core
