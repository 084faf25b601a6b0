// BootFailure: why the boot could not bring the game up, kept for the run. The first failure is
// logged once as "boot failed: <error>"; the app ends a headless run with exit code 1 and shows
// the error on the screen of a windowed one.
#pragma once

#include <string>

namespace Core::Settings::Initializer {

class BootFailure {
public:
    /// Records the failure (the first one counts; later ones are logged only).
    static void Report(const std::string& error);
    [[nodiscard]] static bool HasFailed();
    /// The first failure's text, or empty.
    [[nodiscard]] static const std::string& Error();
    /// Back to the state of a new process (tests only).
    static void ResetForTests();
};

}  // namespace Core::Settings::Initializer
