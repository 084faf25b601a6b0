/*
 * Runs the content check inside a temporary engine, then prints each problem and returns how many
 * there were, so 0 means the content passed.
 */
#include "app/ContentGate.h"

#include "platform/content/ContentCheck.h"
#include "platform/content/ContentRoot.h"
#include "platform/loop/Engine.h"

#include <ostream>

namespace Crushline::App {

int ReportContentProblems(std::ostream& out, bool summary) {
    // Declared outside the inner block so that the result outlives the scratch engine, which is
    // destroyed before anything is printed.
    Platform::ContentCheck::Result result;
    {
        Platform::Engine scratch;
        // The check before a run is skipped for content that passed it unchanged; --check-content
        // always checks.
        result = summary ? Platform::ContentCheck::Run() : Platform::ContentCheck::RunUnlessPassed();
    }
    for (const Platform::ContentProblem& p : result.Problems) out << "content error: " << p.ToString() << "\n";
    if (summary || !result.Ok())
        out << "content: " << result.Problems.size() << (result.Problems.size() == 1 ? " error" : " errors") << " in "
            << result.FilesChecked << " files checked under " << Platform::ContentRoot::Dir().string() << "\n";
    return static_cast<int>(result.Problems.size());
}

}  // namespace Crushline::App
