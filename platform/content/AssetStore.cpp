/*
 * Load returns the stored asset for a path or makes it in one of two ways: through a loader
 * registered for the file's extension, or by reading a JSON document whose "type" names a
 * reflected class. The store owns the result, so the returned reference lasts only until the asset
 * is erased or the store is cleared. Loaders have to be registered before the first file of their
 * extension is loaded, because without one the file is read as a JSON document. A failed load
 * leaves no entry for its path.
 */
#include "platform/content/AssetStore.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentReader.h"
#include "platform/content/ContentRoot.h"
#include "platform/loop/Engine.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>

namespace Platform {

namespace {
// Built at the first call, so registrations made during static initialisation find it ready. The
// table is shared by the whole process, while the assets belong to the current engine's store.
std::map<std::string, AssetStore::FileLoader, std::less<>>& FileLoaders() {
    static std::map<std::string, AssetStore::FileLoader, std::less<>> loaders;
    return loaders;
}
}  // namespace

AssetStore& AssetStore::Instance() {
    return Engine::Current().GetOrAddService<AssetStore>();
}

void AssetStore::RegisterFileLoader(std::string extension, FileLoader loader) {
    // Registering an extension again replaces its loader. The key has no leading dot, since Load
    // strips it, and case matters.
    FileLoaders()[std::move(extension)] = loader;
}

Asset& AssetStore::Load(std::string_view path) {
    // The key is the path exactly as given, so two spellings of one file give two separate assets.
    if (auto it = _assets.find(path); it != _assets.end()) return *it->second;
    std::string extension = std::filesystem::path(path).extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    if (auto loader = FileLoaders().find(extension); loader != FileLoaders().end()) {
        if (!std::filesystem::is_regular_file(ContentRoot::Resolve(path)))
            throw ContentError(std::string(path), "",
                               "missing file (looked for " + ContentRoot::Resolve(path).string() + ")");
        std::unique_ptr<Asset> made;
        try {
            made = loader->second(path);
        } catch (const ContentError&) {
            // A ContentError passes through unchanged, keeping the location it names; other
            // exceptions are wrapped below so that they name this file.
            throw;
        } catch (const std::exception& e) {
            throw ContentError(std::string(path), "", e.what());
        }
        if (!made) throw ContentError(std::string(path), "", "the " + extension + " loader made nothing");
        if (!made->HasType()) {
            // The loader may set the type itself. Otherwise it is looked up by the object's
            // dynamic class, not by Asset.
            const TypeInfo* type = TypeRegistry::Find(DemangledName(typeid(*made)));
            if (!type)
                throw ContentError(std::string(path), "",
                                   "the " + extension + " loader made an unregistered type " +
                                       DemangledName(typeid(*made)) + " (register it with PLATFORM_REGISTER_TYPE)");
            made->SetType(*type);
        }
        made->SetPath(std::string(path));
        // A name given by the loader wins; otherwise "ui/Logo.png" becomes "Logo".
        if (made->Name().empty()) made->SetName(std::filesystem::path(path).stem().string());
        Asset& asset = *made;
        _assets.emplace(std::string(path), std::move(made));
        return asset;
    }
    ContentDocument doc = ContentDocument::Read(path);
    const nlohmann::json& root = doc.Get().Root;
    std::string key(path);
    ContentReader reader(key);
    if (!root.is_object())
        throw ContentError(
            key, "", fmt::format("expected a settings asset (a JSON object), found {}", ContentJson::KindOf(root)));
    auto typeIt = root.find("type");
    if (typeIt == root.end()) throw ContentError(key, "", "missing \"type\" of the asset");
    if (!typeIt->is_string())
        throw ContentError(key, "/type",
                           fmt::format("expected a C++ type name string, found {}", ContentJson::KindOf(*typeIt)));
    const std::string& typeName = typeIt->get_ref<const std::string&>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type) throw ContentError(key, "/type", fmt::format("unknown type '{}'", typeName));
    // Checked before Create, so that a type of another category or one that cannot be created is
    // reported as a content error at "/type".
    if (type->Category() != TypeCategory::Asset || !type->IsCreatable())
        throw ContentError(key, "/type",
                           fmt::format("'{}' is not a settings asset type that can be created", typeName));

    std::unique_ptr<EngineObject> made = type->Create();
    auto* asset = dynamic_cast<Asset*>(made.get());
    if (!asset) throw ContentError(key, "/type", fmt::format("'{}' is not a settings asset type", typeName));
    // Ownership moves only after the cast has succeeded; on the failure path above, `made` still
    // destroys the object.
    made.release();
    std::unique_ptr<Asset> owned(asset);
    asset->SetType(*type);
    asset->SetPath(key);
    // The file name is the default, which a string "name" in the document replaces. A "name" of
    // another kind is handed to the reader as a problem.
    asset->SetName(std::filesystem::path(key).stem().string());
    if (auto it = root.find("name"); it != root.end()) {
        if (it->is_string())
            asset->SetName(it->get<std::string>());
        else
            reader.Problem("/name", fmt::format("expected a string, found {}", ContentJson::KindOf(*it)));
    }
    // Stored before its fields are read, so assets that refer to each other in a ring resolve.
    Asset& stored = *owned;
    _assets.emplace(key, std::move(owned));
    try {
        // The order matters: fields are read, then references resolved, then problems thrown, so
        // Validate sees only an asset that was read without any. "type" and "name" are passed
        // along because they were handled above.
        reader.ReadFields(root, *type, &stored, "", {"type", "name"});
        reader.ResolveRefs();
        reader.ThrowIfProblems();
        try {
            stored.Validate();
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            throw ContentError(key, "", e.what());
        }
    } catch (...) {
        // The entry was stored early, so it has to go on any failure; otherwise the next Load
        // would return a half-read asset. This destroys the object behind `stored`.
        _assets.erase(key);
        throw;
    }
    return stored;
}

std::vector<Ref<Asset>> AssetStore::LoadFolder(std::string_view folder) {
    std::vector<Ref<Asset>> out;
    // An error in one file ends the whole call, but the files loaded before it stay in the store.
    for (const std::string& path : ContentRoot::ListFiles(folder)) out.emplace_back(&Load(path));
    return out;
}

bool AssetStore::IsLoaded(std::string_view path) const {
    return _assets.find(path) != _assets.end();
}

void AssetStore::Clear() {
    // Destroys the stored assets, so plain references obtained from Load must not be used
    // afterwards.
    _assets.clear();
}

}  // namespace Platform
