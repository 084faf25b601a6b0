#include "platform/render/Texture.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentRoot.h"

#include <stb_image.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Texture);

namespace {

std::string FailureReason() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown reason";
}

// The decoder knows formats without a signature (TGA); only data that starts like a PNG or a JPEG
// file is handed to it, so a damaged file is never read as some other format.
bool LooksLikePngOrJpeg(std::span<const uint8_t> b) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= sizeof png && std::memcmp(b.data(), png, sizeof png) == 0) return true;
    return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff;
}

// The decoder sizes its buffer for a PNG's image data from each chunk's stated length before it
// reads the chunk, so a length that runs past the end of the file would make it ask for gigabytes.
// Returns the first such chunk's offset, or npos when every chunk up to IEND fits in the file.
size_t PngChunkPastEnd(std::span<const uint8_t> b) {
    size_t at = 8;
    while (at + 8 <= b.size()) {
        const size_t length = (size_t(b[at]) << 24) | (size_t(b[at + 1]) << 16) | (size_t(b[at + 2]) << 8) | b[at + 3];
        if (length > b.size() - at - 8) return at;
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) break;
        at += 8 + length + 4;  // length and type, the data, the checksum
    }
    return std::string::npos;
}

}  // namespace

std::unique_ptr<Texture> Texture::FromImageBytes(std::span<const uint8_t> bytes, const std::string& what) {
    if (bytes.empty()) throw std::runtime_error("Texture: " + what + ": the file is empty");
    if (bytes.size() > size_t(INT32_MAX)) throw std::runtime_error("Texture: " + what + ": the file is too large");
    if (!LooksLikePngOrJpeg(bytes)) throw std::runtime_error("Texture: " + what + ": not a PNG or JPEG file");
    if (bytes[0] == 0x89) {
        if (const size_t at = PngChunkPastEnd(bytes); at != std::string::npos)
            throw std::runtime_error("Texture: " + what + ": the PNG chunk at byte " + std::to_string(at) +
                                     " runs past the end of the file");
    }
    const auto* data = bytes.data();
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    // Read the size first, so a header that claims a huge image is refused before any allocation.
    if (!stbi_info_from_memory(data, size, &w, &h, &channels))
        throw std::runtime_error("Texture: " + what + ": not a readable image (" + FailureReason() + ")");
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide)
        throw std::runtime_error("Texture: " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
                                 " pixels is larger than " + std::to_string(MaxSide) + " on a side");
    uint8_t* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error("Texture: " + what + ": cannot decode the image (" + FailureReason() + ")");
    auto texture = std::make_unique<Texture>();
    texture->_width = w;
    texture->_height = h;
    texture->_pixels.resize(size_t(w) * size_t(h) * 4);
    // The file's first row is the top of the image; store the bottom row first.
    const size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&texture->_pixels[size_t(h - 1 - y) * row], pixels + size_t(y) * row, row);
    stbi_image_free(pixels);
    return texture;
}

std::unique_ptr<Texture> Texture::FromFile(std::string_view contentPath) {
    const std::string text = ContentRoot::ReadText(contentPath);
    auto texture =
        FromImageBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, std::string(contentPath));
    return texture;
}

std::unique_ptr<Texture> Texture::FromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide ||
        rgba.size() != size_t(width) * size_t(height) * 4)
        throw std::invalid_argument("Texture: " + name + ": " + std::to_string(rgba.size()) + " bytes are not " +
                                    std::to_string(width) + " x " + std::to_string(height) + " RGBA pixels");
    auto texture = std::make_unique<Texture>();
    texture->SetName(std::move(name));
    texture->_width = width;
    texture->_height = height;
    texture->_pixels = std::move(rgba);
    return texture;
}

namespace {

std::unique_ptr<Asset> LoadImageAsset(std::string_view contentPath) {
    return Texture::FromFile(contentPath);
}

[[maybe_unused]] const bool g_imageLoadersRegistered =
    (AssetStore::RegisterFileLoader("png", &LoadImageAsset), AssetStore::RegisterFileLoader("jpg", &LoadImageAsset),
     AssetStore::RegisterFileLoader("jpeg", &LoadImageAsset), true);

}  // namespace
}  // namespace Platform
