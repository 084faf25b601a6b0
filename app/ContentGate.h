// The content check the executable runs: at start-up before anything touches the save file, and
// alone with --check-content.
#pragma once

#include <iosfwd>

namespace Crushline::App {

/// Loads every file of the content folder in a throwaway engine (no component hook runs) and
/// writes each problem found to `out`, one per line, then a summary. Returns how many were found.
int ReportContentProblems(std::ostream& out, bool summary);

}  // namespace Crushline::App
