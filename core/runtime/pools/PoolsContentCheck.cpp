/*
 * Walks the pool containers of the settings folder and reports each problem against the
 * container's file, carrying on afterwards so that one run lists them all. The registered check
 * and Run share one function. Maps remember where each group or pool name was first seen, so a
 * repeat can point back to it.
 */
#include "core/runtime/pools/PoolsContentCheck.h"

#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/PoolsContainer.h"

#include <fmt/format.h>

#include <map>
#include <string>

namespace Core {
namespace {

void CheckPools(Platform::ContentCheck::Context& c) {
    const std::string folder = std::string("resources/") + Settings::Settings::Folder;
    std::map<std::string, std::string, std::less<>> groupFiles;
    for (const Settings::PoolsContainer* container : c.AssetsOf<Settings::PoolsContainer>(folder)) {
        const std::string& file = container->Path();
        // A repeat leaves the first entry in the map, so a third container of the same name also
        // refers to the first file.
        if (auto [it, fresh] = groupFiles.try_emplace(container->Name(), file); !fresh)
            c.Problem(file, "",
                      fmt::format("pool group '{}' is defined twice (also by {})", container->Name(), it->second));
        // Made anew for each container, so two groups may each have a pool of the same name.
        std::map<std::string, size_t, std::less<>> names;
        for (size_t i = 0; i < container->Datas.size(); ++i) {
            const Settings::PoolsContainerData& pool = container->Datas[i];
            const std::string place = fmt::format("/Datas/{}", i);
            // Unnamed pools skip the duplicate test, so two of them give two missing-name problems
            // and no duplicate.
            if (pool.PoolName.empty())
                c.Problem(file, place + "/PoolName", "a pool needs a name");
            else if (auto [it, fresh] = names.try_emplace(pool.PoolName, i); !fresh)
                c.Problem(file, place + "/PoolName",
                          fmt::format("pool '{}' is defined twice in group '{}' (first at /Datas/{})", pool.PoolName,
                                      container->Name(), it->second));
            // Zero passes: such a pool makes its first clone on demand.
            if (pool.InitCount < 0)
                c.Problem(file, place + "/InitCount",
                          fmt::format("InitCount {} is negative (clones made in advance: 0 or more)", pool.InitCount));
            if (!pool.PoolTemplate) c.Problem(file, place + "/PoolTemplate", "a pool needs a template");
        }
    }
}

PLATFORM_REGISTER_CONTENT_CHECK(CheckPools);

}  // namespace

void PoolsContentCheck::Run(Platform::ContentCheck::Context& context) {
    CheckPools(context);
}

}  // namespace Core
