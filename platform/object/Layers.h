// Layers: 32 named layers for objects, with masks for physics queries and rendering.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Platform {

class Layers {
public:
    static constexpr int Count = 32;
    /// The index of a named layer, or -1.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    /// The layer's name, or "" for an unnamed or out-of-range index.
    [[nodiscard]] static std::string LayerToName(int layer);
    /// Names a layer (content sets the project's layers at start-up).
    static void SetLayerName(int layer, std::string name);
    /// The mask of the named layers; unknown names are skipped.
    [[nodiscard]] static uint32_t GetMask(std::initializer_list<std::string_view> names);
    [[nodiscard]] static uint32_t MaskOf(int layer) { return layer >= 0 && layer < Count ? (1u << layer) : 0u; }
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    /// Back to the built-in names.
    static void ResetToDefaults();
};

}  // namespace Platform
