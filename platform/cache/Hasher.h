// Hasher: a 128-bit hash of bytes fed in pieces, for keys of data derived from other data (a cached
// navigation surface, the verdict of a content check). Fast and well mixed, not cryptographic: it
// tells apart inputs that differ by accident, not ones made to collide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Platform {

/// A finished hash; `Hex` is its 32-digit lower-case name.
struct Hash128 {
    uint64_t High = 0, Low = 0;
    [[nodiscard]] std::string Hex() const;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};

class Hasher {
public:
    /// Feeds bytes; feeding the same bytes in other pieces gives the same hash.
    Hasher& Add(std::span<const std::byte> bytes);
    Hasher& Add(std::string_view text) { return Add(std::as_bytes(std::span(text.data(), text.size()))); }
    /// Feeds a value's bytes (a number, or a struct without padding).
    template <class T>
    requires std::is_trivially_copyable_v<T> Hasher& AddValue(const T& value) {
        return Add(std::as_bytes(std::span(&value, 1)));
    }
    /// Feeds every element's bytes.
    template <class T>
    requires std::is_trivially_copyable_v<T> Hasher& AddValues(std::span<const T> values) {
        return Add(std::as_bytes(values));
    }
    /// The hash of everything fed so far (more may be fed after).
    [[nodiscard]] Hash128 Finish() const;

private:
    void Mix(uint64_t word);

    uint64_t _a = 0x9e3779b97f4a7c15ull, _b = 0xc2b2ae3d27d4eb4full;
    uint64_t _length = 0;
    // Bytes waiting for a whole 8-byte word.
    uint64_t _tail = 0;
    int _tailBytes = 0;
};

}  // namespace Platform
