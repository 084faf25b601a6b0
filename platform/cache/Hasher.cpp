#include "platform/cache/Hasher.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

namespace Platform {
namespace {

constexpr uint64_t K1 = 0x87c37b91114253d5ull, K2 = 0x4cf5ad432745937full;

uint64_t Finalise(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdull;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ull;
    k ^= k >> 33;
    return k;
}

}  // namespace

std::string Hash128::Hex() const {
    return fmt::format("{:016x}{:016x}", High, Low);
}

// Two lanes in the manner of a 128-bit multiply-rotate hash: each word goes into both, mixed with
// different constants and rotations, so that the halves are independent.
void Hasher::Mix(uint64_t word) {
    uint64_t k1 = word * K1;
    k1 = std::rotl(k1, 31) * K2;
    _a ^= k1;
    _a = std::rotl(_a, 27) + _b;
    _a = _a * 5 + 0x52dce729;
    uint64_t k2 = word * K2;
    k2 = std::rotl(k2, 33) * K1;
    _b ^= k2;
    _b = std::rotl(_b, 31) + _a;
    _b = _b * 5 + 0x38495ab5;
}

Hasher& Hasher::Add(std::span<const std::byte> bytes) {
    const std::byte* p = bytes.data();
    size_t n = bytes.size();
    _length += n;
    while (_tailBytes > 0 && _tailBytes < 8 && n > 0) {
        _tail |= uint64_t(std::to_integer<uint8_t>(*p)) << (8 * _tailBytes);
        ++_tailBytes;
        ++p;
        --n;
    }
    if (_tailBytes == 8) {
        Mix(_tail);
        _tail = 0;
        _tailBytes = 0;
    }
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        Mix(word);
    }
    for (; n > 0; ++p, --n) {
        _tail |= uint64_t(std::to_integer<uint8_t>(*p)) << (8 * _tailBytes);
        ++_tailBytes;
    }
    return *this;
}

Hash128 Hasher::Finish() const {
    uint64_t a = _a, b = _b;
    // The tail and the length go in last, so that inputs differing only in trailing zeros differ.
    uint64_t t1 = _tail * K1;
    t1 = std::rotl(t1, 31) * K2;
    a ^= t1 ^ _length;
    uint64_t t2 = _tail * K2;
    t2 = std::rotl(t2, 33) * K1;
    b ^= t2 ^ _length;
    a += b;
    b += a;
    a = Finalise(a);
    b = Finalise(b);
    a += b;
    b += a;
    return {a, b};
}

}  // namespace Platform
