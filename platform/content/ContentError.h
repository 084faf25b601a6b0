// Errors in authored content. Each problem names the file, the place in it (a JSON pointer such as
// "/objects/0/components/1/_speed") and what was expected; one error may carry several problems so
// that a check can report everything it found in one pass.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace Platform {

/// One fault in one content file.
struct ContentProblem {
    /// The content path of the file ("scenes/Level1.json").
    std::string File;
    /// JSON pointer to the faulty value; "" for the whole file.
    std::string Pointer;
    std::string Message;

    /// "scenes/Level1.json: /objects/0/name: expected a string".
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const ContentProblem&, const ContentProblem&) = default;
};

/// Thrown when a content file cannot be loaded; carries every problem found in it (and in the files
/// it pulled in, which name themselves).
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems);
    ContentError(std::string file, std::string pointer, std::string message);

    [[nodiscard]] const std::vector<ContentProblem>& Problems() const { return _problems; }

private:
    std::vector<ContentProblem> _problems;
};

}  // namespace Platform
