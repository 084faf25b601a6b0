// Resources: the game's way to reach settings assets by path or by resource folder (the folders
// below content/resources/, such as "Core").
#pragma once

#include "platform/content/Asset.h"
#include "platform/content/AssetStore.h"
#include "platform/object/Ref.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Resources {
public:
    /// Every asset of content/resources/<folder>/, sorted by path inside the folder, each loaded once.
    [[nodiscard]] static std::vector<Ref<Asset>> LoadAll(std::string_view resourceFolder);
    /// The assets of the folder that are instances of T, in the same order.
    template <class T>
    [[nodiscard]] static std::vector<Ref<T>> LoadAll(std::string_view resourceFolder) {
        std::vector<Ref<T>> out;
        for (const Ref<Asset>& a : LoadAll(resourceFolder))
            if (T* t = dynamic_cast<T*>(a.Get())) out.emplace_back(t);
        return out;
    }
    /// The asset at a content path; throws ContentError when the file is bad and std::invalid_argument
    /// when it holds another type than T.
    template <class T>
    [[nodiscard]] static Ref<T> Load(std::string_view path) {
        Asset& a = AssetStore::Instance().Load(path);
        T* t = dynamic_cast<T*>(&a);
        if (!t) ThrowWrongType(path, a, TypeRegistry::Of<T>().Name());
        return Ref<T>(t);
    }

private:
    [[noreturn]] static void ThrowWrongType(std::string_view path, const Asset& asset, const std::string& expected);
};

}  // namespace Platform
