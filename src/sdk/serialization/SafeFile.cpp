#include "sdk/serialization/SafeFile.h"

#include <fstream>
#include <string>
#include <system_error>

#include "engine/files/FileReplacement.h"
#include "sdk/serialization/SerializationErrors.h"

namespace Serialization::SafeFile {

namespace fs = std::filesystem;

void replace(const fs::path& path, std::string_view bytes) {
    std::string error;
    if (!lapline::replaceFile(path, bytes, error))
        throw IoError(error);
}

std::optional<std::vector<std::uint8_t>> read(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec)
        throw IoError("cannot read " + path.string() + ": " + ec.message());
    if (size > maxBytes) {
        throw IoError("file " + path.string() + " is larger than " + std::to_string(maxBytes) +
                      " bytes");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw IoError("cannot open " + path.string());
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(size));
    // Bounded again while reading, in case the file grows meanwhile.
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto n = static_cast<size_t>(in.gcount());
        if (bytes.size() + n > maxBytes)
            throw IoError("file " + path.string() + " grew past the size limit while read");
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    if (in.bad())
        throw IoError("cannot read " + path.string());
    return bytes;
}

}  // namespace Serialization::SafeFile
