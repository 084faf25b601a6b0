// SceneFileEdit: a content file opened for a content tool to change a few values in place. Objects
// are addressed by their "name"; everything the tool does not set keeps its value and its place in
// the file (keys stay in their order), and the file is replaced atomically when written.
#pragma once

#include "platform/math/MathTypes.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneFileEdit {
public:
    /// Reads and parses `file`; throws std::runtime_error naming the file when it is missing or not JSON.
    [[nodiscard]] static SceneFileEdit Open(const std::filesystem::path& file);

    SceneFileEdit(SceneFileEdit&&) noexcept;
    SceneFileEdit& operator=(SceneFileEdit&&) noexcept;
    ~SceneFileEdit();

    /// Every object entry (a scene's objects, their children, a template's root) whose "name" is
    /// `name`, as JSON pointers in file order.
    [[nodiscard]] std::vector<std::string> FindObjects(std::string_view name) const;
    /// How many children the object at `object` lists.
    [[nodiscard]] size_t ChildCount(const std::string& object) const;
    /// Whether the object carries a component entry of this type ("Crushline::EnemiesGroup").
    [[nodiscard]] bool HasComponent(const std::string& object, std::string_view type) const;
    /// The numbers of a component field (one number reads as a list of one); empty when the field is
    /// absent; throws naming the file and place when it holds something else.
    [[nodiscard]] std::optional<std::vector<float>> ComponentNumbers(const std::string& object, std::string_view type,
                                                                     std::string_view field) const;
    /// Sets the local "position" of the object's child `index`, rounded to a thousandth.
    void SetChildPosition(const std::string& object, size_t index, Vec3 position);

    /// Writes the document back to the file it came from (a temporary file renamed over it).
    void Save() const;

    [[nodiscard]] const std::filesystem::path& File() const;

private:
    struct Data;
    explicit SceneFileEdit(std::unique_ptr<Data> data);
    std::unique_ptr<Data> _data;
};

}  // namespace Platform
