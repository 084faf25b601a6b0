/*
 * Edits a scene file in one pass: find the group, check its component and fields, draw the
 * positions, then save. Each check returns before the first change, and Save is the only step that
 * writes the result, so a rejected run leaves the file as it was.
 */
#include "game/zombies/RandomizeGroupTool.h"

#include "game/zombies/EnemiesGroup.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneFileEdit.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <vector>

namespace Crushline {

namespace {

// Must match the name the component is registered under, since both the component check and the
// field reads look it up by this text.
constexpr const char* GroupType = "Crushline::EnemiesGroup";

// A field read from the file, or the component's own default when the file leaves it out.
std::vector<float> Numbers(const Platform::SceneFileEdit& file, const std::string& group, const char* field,
                           std::vector<float> fallback) {
    // The fallbacks passed in Run repeat the member defaults in EnemiesGroup.h and must change
    // with them.
    return file.ComponentNumbers(group, GroupType, field).value_or(std::move(fallback));
}

}  // namespace

int RandomizeGroupTool::Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "crushline: --tool " << Name << " SCENE GROUP [--seed N]: expected a scene file and a group name\n";
        return 1;
    }
    std::filesystem::path scene = args[0];
    // A path that exists as given wins; the content folder is tried only otherwise.
    if (!std::filesystem::exists(scene)) scene = Platform::ContentRoot::Resolve(args[0]);
    const std::string& name = args[1];
    try {
        Platform::SceneFileEdit file = Platform::SceneFileEdit::Open(scene);
        const std::vector<std::string> found = file.FindObjects(name);
        if (found.empty()) {
            err << "crushline: " << scene.string() << ": no object named \"" << name << "\"\n";
            return 1;
        }
        // Names need not be unique in a scene, so an ambiguous one is refused rather than resolved
        // to the first match.
        if (found.size() > 1) {
            err << "crushline: " << scene.string() << ": " << found.size() << " objects are named \"" << name
                << "\"; give the name of one group\n";
            return 1;
        }
        const std::string& group = found.front();
        if (!file.HasComponent(group, GroupType)) {
            err << "crushline: " << scene.string() << ": \"" << name << "\" has no " << GroupType << "\n";
            return 1;
        }
        const std::vector<float> size = Numbers(file, group, "_size", {0.f, 0.f});
        const std::vector<float> scale = Numbers(file, group, "_scale", {10.f});
        // Checked before the indexing below, which reads size[0], size[1] and scale[0].
        if (size.size() != 2 || scale.size() != 1) {
            err << "crushline: " << scene.string() << ": \"" << name
                << "\": _size must be two numbers and _scale one\n";
            return 1;
        }
        const size_t count = file.ChildCount(group);
        if (count == 0) {
            out << scene.string() << ": \"" << name << "\" has no children; nothing changed\n";
            return 0;
        }
        // Draws exactly one position per child, so index i is valid for both the positions and the
        // children.
        const std::vector<Platform::Vec3> positions =
            EnemiesGroup::RandomPositions(count, {size[0], size[1]}, scale[0]);
        for (size_t i = 0; i < count; ++i) file.SetChildPosition(group, i, positions[i]);
        file.Save();
        out << scene.string() << ": placed the " << count << " children of \"" << name << "\"\n";
        return 0;
    } catch (const std::exception& e) {
        // A failure thrown while opening, reading or saving ends here as a message and exit code
        // 1.
        err << "crushline: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace Crushline
