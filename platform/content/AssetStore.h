// AssetStore: owns the settings assets (and other authored data objects) loaded from content
// files, one instance per path for the engine's lifetime, so a Ref<T> to an asset stays valid
// across scene loads. Tests clear it to load afresh.
#pragma once

#include "platform/content/Asset.h"
#include "platform/loop/EngineService.h"
#include "platform/object/Ref.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class AssetStore final : public EngineService {
public:
    /// The store of the live engine (added on first use).
    [[nodiscard]] static AssetStore& Instance();

    /// The asset at a content path ("settings/Zombies/Simple.json"), loading it on first use.
    /// Throws ContentError when the file is missing or bad.
    [[nodiscard]] Asset& Load(std::string_view path);
    /// Every asset of a folder of the content tree ("resources/Core"), sorted by path; each is loaded
    /// once. A folder that does not exist gives none. Throws ContentError for the first bad file.
    [[nodiscard]] std::vector<Ref<Asset>> LoadFolder(std::string_view folder);
    [[nodiscard]] bool IsLoaded(std::string_view path) const;
    [[nodiscard]] size_t Count() const { return _assets.size(); }
    /// Drops every asset: Refs to them read null, and the next Load reads the file again.
    void Clear();

    /// Makes an asset from a content file that is not JSON (for example a sound clip from ".wav").
    /// Throws (any std::exception) when the file is bad; the store reports it as a content error.
    using FileLoader = std::unique_ptr<Asset> (*)(std::string_view contentPath);
    /// Lets the service that owns a file format load its files as assets ("wav" for sound clips).
    /// Process-wide; register from a static initialiser of that service's source file.
    static void RegisterFileLoader(std::string extension, FileLoader loader);

private:
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> _assets;
};

}  // namespace Platform
