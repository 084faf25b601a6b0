// The content check the executable runs: at start-up before anything touches the save file, and
// alone with --check-content.
#pragma once

#include <iosfwd>

namespace Crushline::App {

/// Loads every file of the content folder in a throwaway engine (no component hook runs) and
/// writes each problem found to `out`, one per line, then a summary (with `summary`, or when there
/// are problems). Returns how many were found. Without `summary` (the check before a run), content
/// that passed before, unchanged byte for byte, is not loaded again (ContentCheck::RunUnlessPassed).
int ReportContentProblems(std::ostream& out, bool summary);

}  // namespace Crushline::App
