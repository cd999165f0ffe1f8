#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/files/FileReplacement.h"
#include "engine/render/Texture.h"

namespace lapline::png {

// Writes a PNG file row by row, top row first, 8-bit RGBA, through a FileReplacement: only a
// regular file is replaced, and a failed or abandoned write leaves the old file (or nothing)
// under the final name.
class Writer {
public:
    Writer() = default;
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False, with the reason in error(), when the file cannot be started.
    bool open(const std::filesystem::path& file, int width, int height);
    // `count` rows of width * 4 bytes each, `stride` bytes apart.
    bool writeRows(const std::uint8_t* rows, int count, std::ptrdiff_t stride);
    // Completes the file and puts it under its final name (replacing one that is there).
    bool finish();
    const std::string& error() const { return error_; }

private:
    void abandon();
    bool fail(const std::string& why);

    struct Png;
    Png* png_ = nullptr;
    std::unique_ptr<FileReplacement> file_;
    int width_ = 0, height_ = 0, rowsWritten_ = 0;
    std::string error_;
};

// An image as PNG on disk (rows of the texture are bottom-up; the file's top row comes
// first). False, with the reason in *error, when it cannot be written.
bool save(const Texture& image, const std::filesystem::path& file, std::string* error = nullptr);

// Reads a PNG of at most maxSide pixels a side into RGBA; empty, with the reason in *error,
// when the file is missing, damaged or too large.
std::optional<Texture> load(const std::filesystem::path& file, std::string* error = nullptr,
                            int maxSide = 8192);

// A PNG as a sprite showing the whole image; empty as load() is.
std::shared_ptr<const Sprite> loadSprite(const std::filesystem::path& file,
                                         std::string* error = nullptr, int maxSide = 8192);

}  // namespace lapline::png
