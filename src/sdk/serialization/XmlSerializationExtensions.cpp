#include "sdk/serialization/XmlSerializationExtensions.h"

#include "engine/files/Folders.h"
#include "sdk/serialization/FileExtensions.h"
#include "sdk/serialization/SafeFile.h"

namespace XmlSerializationExtensions::detail {

namespace fs = std::filesystem;

std::string declaration(std::string_view encoding) {
    return "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>";
}

std::vector<std::uint8_t> utf16WithMark(std::string_view text) {
    std::vector<std::uint8_t> bytes{0xFF, 0xFE};
    const auto body = Serialization::TextEncoding::encodeUtf16Le(text);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

void saveText(const fs::path& path, std::string_view text) {
    FileExtensions::CreateDirectoryIfNotExists(path);
    Serialization::SafeFile::replace(path, text);
}

std::optional<std::vector<std::uint8_t>> loadBytes(const fs::path& path) {
    return Serialization::SafeFile::read(path, kMaxFileBytes);
}

fs::path joinPath(const fs::path& base, std::string_view folderName, std::string_view filename) {
    // Joined as text, so a name that starts with a separator stays below the base folder.
    std::string joined = base.string();
    if (!folderName.empty())
        joined.append("/").append(folderName);
    joined.append("/").append(filename);
    return fs::path(joined);
}

fs::path persistentDataPath(std::string_view folderName, std::string_view filename) {
    return joinPath(lapline::folders::persistentData(), folderName, filename);
}

fs::path dataPath(std::string_view folderName, std::string_view filename) {
    return joinPath(lapline::folders::appData(), folderName, filename);
}

}  // namespace XmlSerializationExtensions::detail
