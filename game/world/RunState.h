// RunState: the state of a run as one object, gathered at exit for --state-out. Each game system
// registers a writer that adds its own keys; a writer whose system is not running (or not built
// into this game yet) adds nothing, so the file never shows a value nobody computed.
#pragma once

#include "game/world/StateValue.h"

#include <string>

namespace Crushline {

class RunState {
public:
    /// Adds the keys of one system to the state object.
    using Writer = void (*)(StateValue& state);

    /// Registers a writer under a name (for ordering and diagnostics); made at static start-up
    /// through CRUSHLINE_RUN_STATE_WRITER. Writers run in name order.
    struct Registration {
        Registration(const char* name, Writer writer);
    };

    /// Every writer's keys in one object. A writer that throws is logged and left out.
    [[nodiscard]] static StateValue Collect();
};

}  // namespace Crushline

/// Registers `function` (void(StateValue&)) as the state writer `name` at start-up.
#define CRUSHLINE_RUN_STATE_WRITER(name, function)                                    \
    static const ::Crushline::RunState::Registration crushlineRunStateWriter_##name { \
#name, function                                                               \
    }
