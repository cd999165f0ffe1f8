#pragma once

#include <filesystem>

namespace FileExtensions {

// folder is the path of a file: creates the folder that holds it, with any missing parents.
// An empty path or a bare file name does nothing. Failure raises Serialization::IoError.
void CreateDirectoryIfNotExists(const std::filesystem::path& folder);

}  // namespace FileExtensions
