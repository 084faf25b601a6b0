// ContentCheck: loads every content file (build.json and the scenes it lists, every scene,
// template and settings asset under the content folder) the way the game would, without running
// any component hook, and gathers every problem found rather than only the first.
#pragma once

#include "platform/content/ContentError.h"

#include <string>
#include <vector>

namespace Platform {

class ContentCheck {
public:
    struct Result {
        std::vector<ContentProblem> Problems;
        /// How many files were loaded.
        int FilesChecked = 0;
        [[nodiscard]] bool Ok() const { return Problems.empty(); }
    };

    /// Checks the content folder in use. Needs a live engine: templates and assets it loads stay in
    /// that engine's stores, so use a throwaway engine when the check must leave nothing behind.
    [[nodiscard]] static Result Run();
};

}  // namespace Platform
