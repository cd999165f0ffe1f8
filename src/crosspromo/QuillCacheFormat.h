#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "crosspromo/QuillData.h"

namespace QuillPromo {

// The library the cache file's classes belong to.
inline constexpr char kQuillLibrary[] =
    "QuillPromo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// The graph in the remoting binary format, byte for byte as the runtime's binary formatter
// writes it (so a cache left by an earlier installation still reads, and this one reads there).
std::vector<std::uint8_t> encodeQuillData(const Quill_Data& data);

// The graph of a cache file, or nothing when the bytes are not one well-formed stream whose
// root is a Quill_Data of the shape above. The bytes are untrusted: any input ends quickly,
// and what is built from it stays within a small multiple of its size.
std::optional<Quill_Data> decodeQuillData(std::span<const std::uint8_t> bytes);

}  // namespace QuillPromo
