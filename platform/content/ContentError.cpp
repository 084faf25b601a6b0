/*
 * Formats content problems into the text of an exception that also keeps them as a list, one line
 * per problem.
 */
#include "platform/content/ContentError.h"

namespace Platform {
namespace {

std::string Describe(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& p : problems) {
        if (!text.empty()) text += '\n';
        text += p.ToString();
    }
    return text.empty() ? "content error" : text;
}

}  // namespace

std::string ContentProblem::ToString() const {
    return File + ": " + (Pointer.empty() ? std::string("(file)") : Pointer) + ": " + Message;
}

// The base class is initialised before _problems, so Describe reads the list before it is moved
// from.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : std::runtime_error(Describe(problems)), _problems(std::move(problems)) {}

ContentError::ContentError(std::string file, std::string pointer, std::string message)
    : ContentError(std::vector<ContentProblem>{{std::move(file), std::move(pointer), std::move(message)}}) {}

}  // namespace Platform
