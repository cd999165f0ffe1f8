#include "sdk/serialization/FileExtensions.h"

#include <system_error>

#include "sdk/serialization/SerializationErrors.h"

namespace FileExtensions {

void CreateDirectoryIfNotExists(const std::filesystem::path& folder) {
    if (folder.empty())
        return;
    const std::filesystem::path parent = folder.parent_path();
    if (parent.empty())
        return;
    std::error_code ec;
    if (std::filesystem::is_directory(parent, ec))
        return;
    std::filesystem::create_directories(parent, ec);
    if (ec) {
        throw Serialization::IoError("cannot create folder " + parent.string() + ": " +
                                     ec.message());
    }
}

}  // namespace FileExtensions
