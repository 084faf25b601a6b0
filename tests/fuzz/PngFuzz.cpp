// Fuzz target over the image reader: the input is the bytes of an image file. It must give a
// texture whose pixels fill its size, or a std::runtime_error that names the file; anything else
// (a crash, a hang, another exception, a sanitizer report) is a fault.
#include "platform/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto texture = Platform::Texture::FromImageBytes(std::span<const uint8_t>(data, size), "fuzz.png");
        if (!texture || texture->Width() <= 0 || texture->Height() <= 0 ||
            texture->Width() > Platform::Texture::MaxSide || texture->Height() > Platform::Texture::MaxSide ||
            texture->Pixels().size() != size_t(texture->Width()) * size_t(texture->Height()) * 4)
            __builtin_trap();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).find("fuzz.png") == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
