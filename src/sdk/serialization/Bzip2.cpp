#include "sdk/serialization/Bzip2.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <string>

#include "sdk/serialization/SerializationErrors.h"

namespace Serialization::Bzip2 {

namespace {

constexpr int kBlockSize100k = 9;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kGrowStep = 1 << 20;

// bzip2 counts in unsigned int; feed it in slices that fit.
unsigned int slice(size_t n) {
    return static_cast<unsigned int>(std::min<size_t>(n, UINT_MAX));
}

std::string errorText(int code) {
    switch (code) {
        case BZ_DATA_ERROR:
        case BZ_DATA_ERROR_MAGIC:
            return "the bzip2 data is corrupt";
        case BZ_MEM_ERROR:
            return "bzip2 ran out of memory";
        default:
            return "bzip2 failed with code " + std::to_string(code);
    }
}

class Compressor {
public:
    Compressor() {
        const int rc = BZ2_bzCompressInit(&stream_, kBlockSize100k, 0, 0);
        if (rc != BZ_OK)
            throw FormatError(errorText(rc));
    }
    ~Compressor() { BZ2_bzCompressEnd(&stream_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;
    bz_stream* operator->() { return &stream_; }
    bz_stream* get() { return &stream_; }

private:
    bz_stream stream_{};
};

class Decompressor {
public:
    Decompressor() {
        const int rc = BZ2_bzDecompressInit(&stream_, 0, 0);
        if (rc != BZ_OK)
            throw FormatError(errorText(rc));
    }
    ~Decompressor() { BZ2_bzDecompressEnd(&stream_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    bz_stream* operator->() { return &stream_; }
    bz_stream* get() { return &stream_; }

private:
    bz_stream stream_{};
};

}  // namespace

std::optional<std::vector<std::uint8_t>> compress(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        throw FormatError("byte array too large to compress");

    std::vector<std::uint8_t> out(kHeaderBytes + bytes.size() + bytes.size() / 100 + 600);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (size_t i = 0; i < kHeaderBytes; ++i)
        out[i] = static_cast<std::uint8_t>(length >> (8 * i));

    Compressor bz;
    bz->next_in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    bz->avail_in = static_cast<unsigned int>(bytes.size());
    size_t outPos = kHeaderBytes;
    for (;;) {
        if (outPos == out.size())
            out.resize(out.size() + kGrowStep);
        const unsigned int outSlice = slice(out.size() - outPos);
        bz->next_out = reinterpret_cast<char*>(out.data() + outPos);
        bz->avail_out = outSlice;
        const int rc = BZ2_bzCompress(bz.get(), BZ_FINISH);
        outPos += outSlice - bz->avail_out;
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_FINISH_OK)
            throw FormatError(errorText(rc));
    }
    out.resize(outPos);
    out.shrink_to_fit();  // the room for the worst case is no longer needed
    return out;
}

std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> block) {
    if (block.empty())
        return std::nullopt;
    if (block.size() < kHeaderBytes)
        throw FormatError("compressed block shorter than its length field");
    std::uint32_t bits = 0;
    for (size_t i = kHeaderBytes; i-- > 0;)
        bits = (bits << 8) | block[i];
    const auto length = static_cast<std::int32_t>(bits);
    if (length < 0)
        throw FormatError("negative uncompressed length: " + std::to_string(length));
    if (length > kMaxUncompressedBytes)
        throw FormatError("uncompressed length " + std::to_string(length) + " is over the limit");

    const auto expected = static_cast<size_t>(length);
    const auto input = block.subspan(kHeaderBytes);
    // Sized once from the declared length (room for one byte more shows a longer stream), so
    // the result is never copied and the peak is the result itself; pages are only touched as
    // the stream fills them, so a length the stream does not back costs address space only.
    const size_t capacity = expected + 1;
    std::vector<std::uint8_t> out;
    out.reserve(capacity);
    Decompressor bz;
    size_t inPos = 0;
    size_t outPos = 0;
    for (;;) {
        if (outPos == out.size()) {
            if (out.size() == capacity)
                throw FormatError("bzip2 stream is longer than its declared length");
            out.resize(std::min(capacity, out.size() + kGrowStep));
        }
        const unsigned int inSlice = slice(input.size() - inPos);
        const unsigned int outSlice = slice(out.size() - outPos);
        bz->next_in = const_cast<char*>(reinterpret_cast<const char*>(input.data() + inPos));
        bz->avail_in = inSlice;
        bz->next_out = reinterpret_cast<char*>(out.data() + outPos);
        bz->avail_out = outSlice;
        const int rc = BZ2_bzDecompress(bz.get());
        const size_t used = inSlice - bz->avail_in;
        const size_t made = outSlice - bz->avail_out;
        inPos += used;
        outPos += made;
        if (rc == BZ_STREAM_END)
            break;
        if (rc != BZ_OK)
            throw FormatError(errorText(rc));
        if (used == 0 && made == 0)
            throw FormatError("bzip2 stream is truncated");
    }
    if (outPos != expected) {
        throw FormatError("bzip2 stream inflates to " + std::to_string(outPos) +
                          " bytes, not the declared " + std::to_string(expected));
    }
    out.resize(outPos);
    return out;
}

}  // namespace Serialization::Bzip2
