// TemplateStore: templates (objects that are cloned) loaded from content/templates/... into the
// engine's dormant Templates scene, once per path. Ref fields that name a template point at its
// root object, or at its component of the field's type.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/object/Handle.h"
#include "platform/object/Ref.h"

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Platform {

class SceneObject;

class TemplateStore final : public EngineService {
public:
    /// A loaded template: its root object (dormant) and the local ids of its file.
    struct Record {
        Ref<SceneObject> Root;
        std::unordered_map<std::string, Handle> Ids;
    };

    /// The store of the live engine (added on first use).
    [[nodiscard]] static TemplateStore& Instance();

    /// The template at a content path, loading it on first use; throws ContentError when the file
    /// is missing or bad, or when templates place each other in a cycle.
    [[nodiscard]] const Record& Get(std::string_view path);
    /// The template's root object (see Get).
    [[nodiscard]] SceneObject& Load(std::string_view path);
    [[nodiscard]] bool IsLoaded(std::string_view path) const;
    [[nodiscard]] size_t Count() const { return _records.size(); }
    /// Destroys every loaded template (clones already made stay).
    void Clear();

private:
    std::map<std::string, Record, std::less<>> _records;
    std::set<std::string, std::less<>> _loading;
};

}  // namespace Platform
