/*
 * Keeps one process-wide table of 32 layer names, filled with the defaults on first use, and
 * searches it to turn names into indices and bit masks.
 */
#include "platform/object/Layers.h"

#include <array>

namespace Platform {
namespace {

std::array<std::string, Layers::Count> Defaults() {
    std::array<std::string, Layers::Count> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    names[8] = "Ground";
    names[9] = "Bot";
    names[10] = "Collectable";
    names[11] = "Player";
    names[12] = "Interactable";
    return names;
}

std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = Defaults();
    return names;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[static_cast<size_t>(layer)];
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) return;
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // An unknown name gives -1, which MaskOf turns into 0. With the default names, "Ground" and
    // "Bot" give 0x100 | 0x200 = 0x300.
    for (std::string_view n : names) mask |= MaskOf(NameToLayer(n));
    return mask;
}

void Layers::ResetToDefaults() {
    Names() = Defaults();
}

}  // namespace Platform
