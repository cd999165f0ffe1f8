// The compressed byte-array form: any block decompresses or raises FormatError, and bytes
// compress to a block that decompresses to them (checked for one input in sixteen: a
// compressor costs megabytes to set up, and the reader of outside bytes is the decompressor).
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "sdk/serialization/Bzip2.h"
#include "sdk/serialization/SerializationErrors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    namespace Bzip2 = Serialization::Bzip2;
    lapline::fuzz::quietLog();
    const auto input = lapline::fuzz::bytes(data, size);
    try {
        Bzip2::decompress(input);
    } catch (const Serialization::FormatError&) {
    }
    if (size % 16 != 0)
        return 0;
    const auto block = Bzip2::compress(input);
    const auto back = block ? Bzip2::decompress(*block) : std::nullopt;
    const bool same =
        back ? std::equal(back->begin(), back->end(), input.begin(), input.end()) : input.empty();
    if (!same)
        std::abort();
    return 0;
}
