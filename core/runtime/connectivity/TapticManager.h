// TapticManager: the framework's haptics service. Plays one pulse of a named kind through the
// engine's haptics service. One instance lives for the run; a second removes itself.
#pragma once

#include "core/runtime/connectivity/TapticType.h"

#include "platform/object/Component.h"

namespace Core {

class TapticManager : public Platform::Component {
public:
    /// The live service, or null.
    [[nodiscard]] static TapticManager* Instance();

    /// Plays one pulse; kinds above None play as None. Returns at once.
    void CallTaptic(TapticType tapticType);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Core
