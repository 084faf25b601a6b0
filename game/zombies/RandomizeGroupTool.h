// RandomizeGroupTool: the content tool behind `crushline --tool randomize-group SCENE GROUP`. It
// scatters the children of one zombie group in a scene file the way EnemiesGroup::RandomizePositions
// does in play (from the engine's shared generator, so --seed repeats a layout) and writes only
// their positions back: every other value of the file stays as it was.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace Crushline {

class RandomizeGroupTool {
public:
    /// The tool's name on the command line.
    static constexpr const char* Name = "randomize-group";

    /// `args` = {SCENE, GROUP}: SCENE a file path, or a content path ("scenes/Level1.json") looked
    /// up in the content folder; GROUP the name of exactly one object carrying an EnemiesGroup.
    /// Reports to `out`; returns 0 when done (a group without children leaves the file untouched),
    /// 1 with the reason on `err` when the arguments, the file or the group are wrong (the file is
    /// then not touched).
    static int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);
};

}  // namespace Crushline
