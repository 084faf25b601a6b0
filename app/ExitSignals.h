// ExitSignals: SIGINT and SIGTERM ask the game to finish its frame and exit normally (saving on the
// way) instead of dying mid-frame. A second signal while the first is pending ends the process at once.
#pragma once

namespace Crushline::App {

class ExitSignals {
public:
    /// Installs the handlers (idempotent). The frame loop polls Requested() between frames.
    static void Install();
    /// True once SIGINT or SIGTERM has arrived.
    [[nodiscard]] static bool Requested();
    /// The signal that asked for the exit, or 0.
    [[nodiscard]] static int Signal();
    /// Forgets a request; only tests call this.
    static void ResetForTests();
};

}  // namespace Crushline::App
