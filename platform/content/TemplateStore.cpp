/*
 * Loads each template once and answers later requests from a cache keyed by content path. A miss
 * reads the file, builds its objects in the engine's template scene, resolves their references and
 * only then stores the record.
 */
#include "platform/content/TemplateStore.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/loop/Engine.h"

#include <fmt/format.h>

namespace Platform {

TemplateStore& TemplateStore::Instance() {
    return Engine::Current().GetOrAddService<TemplateStore>();
}

const TemplateStore::Record& TemplateStore::Get(std::string_view path) {
    // A record whose root no longer exists counts as a miss; the reload then replaces it through
    // insert_or_assign.
    if (auto it = _records.find(path); it != _records.end() && it->second.Root) return it->second;
    if (_loading.count(path))
        throw ContentError(std::string(path), "", "the template places itself (directly or through other templates)");
    std::string key(path);
    _loading.insert(key);
    // Takes the path out of _loading on return and on a throw alike, so a failed load can be tried
    // again instead of being reported as a cycle.
    struct Unmark {
        std::set<std::string, std::less<>>& Set;
        std::string Key;
        ~Unmark() { Set.erase(Key); }
    } unmark{_loading, key};

    ContentDocument doc = ContentDocument::Read(path);
    Engine& engine = Engine::Current();
    ContentReader reader(key);
    SceneObject* root = reader.ReadObject(doc.Get().Root, "", engine.TemplateScene(), nullptr);
    reader.ResolveRefs();
    if (reader.HasProblems()) {
        // A partly built template is removed before the throw, and no record is stored for it.
        if (root) engine.Destroy(*root);
        reader.ThrowIfProblems();
    }
    Record record{Ref<SceneObject>(root), reader.Ids()};
    return _records.insert_or_assign(key, std::move(record)).first->second;
}

SceneObject& TemplateStore::Load(std::string_view path) {
    const Record& r = Get(path);
    return *r.Root;
}

bool TemplateStore::IsLoaded(std::string_view path) const {
    auto it = _records.find(path);
    return it != _records.end() && it->second.Root;
}

void TemplateStore::Clear() {
    Engine& engine = Engine::Current();
    for (auto& [path, record] : _records)
        if (SceneObject* root = record.Root.Get()) engine.Destroy(*root);
    _records.clear();
}

}  // namespace Platform
