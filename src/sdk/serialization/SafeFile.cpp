#include "sdk/serialization/SafeFile.h"

#include <string>

#include "engine/files/FileReplacement.h"
#include "engine/files/RegularFile.h"
#include "sdk/serialization/SerializationErrors.h"

namespace Serialization::SafeFile {

namespace fs = std::filesystem;

void replace(const fs::path& path, std::string_view bytes) {
    std::string error;
    if (!lapline::replaceFile(path, bytes, error))
        throw IoError(error);
}

std::optional<std::vector<std::uint8_t>> read(const fs::path& path, std::uintmax_t maxBytes) {
    // Opened without blocking: a FIFO put at the save's place reads as no save, not a hang.
    std::string error;
    const auto text = lapline::readRegularFile(path, maxBytes, error);
    if (!text) {
        if (error == "is missing" || error == "is not a regular file")
            return std::nullopt;
        if (error.starts_with("is larger than"))
            throw IoError("file " + path.string() + " " + error);
        throw IoError(path.string() + " " + error);
    }
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace Serialization::SafeFile
