// Asset: an authored data object that is not part of a scene, such as a settings asset. Assets are
// loaded from content files by path (or all of a resource folder) and owned by the asset store;
// code holds Ref<T> to them, which reads null once the store has dropped the asset.
#pragma once

#include "platform/object/EngineObject.h"
#include "platform/object/Reflection.h"

#include <string>

namespace Platform {

class Asset : public EngineObject {
public:
    static constexpr TypeCategory ReflectCategory = TypeCategory::Asset;
    static void Reflect(TypeBuilder&) {}

    Asset() = default;
    ~Asset() override = default;

    /// The asset's name: its file name without extension, unless the file sets one.
    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The content path it was loaded from ("resources/Core/OtherSettings.json"), or "" when made in code.
    [[nodiscard]] const std::string& Path() const { return _path; }
    void SetPath(std::string path) { _path = std::move(path); }
    [[nodiscard]] const TypeInfo& Type() const { return *_type; }
    [[nodiscard]] bool HasType() const { return _type != nullptr; }
    void SetType(const TypeInfo& type) { _type = &type; }

    /// Checks the asset once the asset store has read it from content (its fields are set and its
    /// references resolved). Throws (any std::exception) naming the fault, which the store reports
    /// as a content error of the file, so a fault shows at load rather than at first use.
    virtual void Validate() {}

private:
    std::string _name;
    std::string _path;
    const TypeInfo* _type = nullptr;
};

}  // namespace Platform
