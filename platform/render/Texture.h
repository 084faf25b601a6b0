// Texture: an image decoded into memory as 8-bit RGBA, read from a PNG (or JPEG) file of the content
// folder through the asset store ({"asset": "textures/Car.png"}), so a missing or broken image is
// a content error when the content that names it loads, not when it is first drawn. The renderer
// uploads the pixels on first use.
#pragma once

#include "platform/content/Asset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Texture final : public Asset {
public:
    /// Images wider or taller than this are refused (the GPUs the game runs on stop at 8192).
    static constexpr int MaxSide = 8192;

    Texture() = default;

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    /// Width x height pixels of 4 bytes (r, g, b, a), the bottom row first as the GPU expects.
    [[nodiscard]] const std::vector<uint8_t>& Pixels() const { return _pixels; }

    /// Decodes a PNG or JPEG image held in memory; `what` names the source in errors. Throws
    /// std::runtime_error for data that is not such an image or is larger than MaxSide.
    [[nodiscard]] static std::unique_ptr<Texture> FromImageBytes(std::span<const uint8_t> bytes,
                                                                 const std::string& what);
    /// Reads and decodes an image file of the content folder; throws naming the file.
    [[nodiscard]] static std::unique_ptr<Texture> FromFile(std::string_view contentPath);
    /// A texture made in code from `width` x `height` RGBA pixels, bottom row first; throws
    /// std::invalid_argument when the sizes do not match the pixels.
    [[nodiscard]] static std::unique_ptr<Texture> FromPixels(std::string name, int width, int height,
                                                             std::vector<uint8_t> rgba);

private:
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace Platform
