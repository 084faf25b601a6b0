// Layer masks authored as lists of layer names ("Bot", "Ground"), so content reads as words and a
// misspelt layer is an error rather than a silent empty mask.
#pragma once

#include "platform/object/Layers.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Crushline {

/// The mask of the named layers; throws naming the first unknown layer.
[[nodiscard]] inline uint32_t MaskOfLayers(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = Platform::Layers::NameToLayer(name);
        if (layer < 0) throw std::runtime_error("unknown layer '" + name + "' in a layer mask");
        mask |= Platform::Layers::MaskOf(layer);
    }
    return mask;
}

}  // namespace Crushline
