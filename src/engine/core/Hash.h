#pragma once

#include <cstdint>
#include <string_view>

namespace lapline {

constexpr std::uint64_t kFnv1aBasis = 0xcbf29ce484222325ull;

// FNV-1a over a text's bytes: the same on every run and every machine.
constexpr std::uint64_t fnv1a(std::string_view text, std::uint64_t basis = kFnv1aBasis) {
    std::uint64_t h = basis;
    for (const char c : text)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// The finaliser of SplitMix64: every bit of the input moves about half the bits out.
constexpr std::uint64_t splitMix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

}  // namespace lapline
