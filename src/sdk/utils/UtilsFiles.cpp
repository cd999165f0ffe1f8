#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "sdk/diagnostics/ErrorTrace.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

namespace fs = std::filesystem;

namespace {

// The path with "." and ".." worked out and the folders above its last part resolved through
// their links, when it stays in the application data folder. Its last part is not resolved:
// deleting a link there deletes the link, not what it points at.
std::optional<fs::path> insideAppData(const std::string& path) {
    fs::path normal = fs::path(path).lexically_normal();
    if (!normal.has_filename())
        normal = normal.parent_path();
    const fs::path root = fs::weakly_canonical(lapline::folders::appData());
    const fs::path resolved = fs::weakly_canonical(normal.parent_path()) / normal.filename();
    const auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    if (r != root.end())
        return std::nullopt;
    return resolved;
}

}  // namespace

bool Utils::RemoveFileOrDirectoryRelativePath(const std::string& i_Path) {
    const std::string path = lapline::folders::appData().string() + i_Path;
    try {
        const auto target = insideAppData(path);
        if (!target) {
            lapline::log::error(
                "Utils-RemoveFileOrDirectoryRelativePath: refused, the path leaves the "
                "application data folder: " +
                path);
            return false;
        }
        // Removing it would take the levels and the configuration with it.
        if (*target == fs::weakly_canonical(lapline::folders::appData())) {
            lapline::log::error(
                "Utils-RemoveFileOrDirectoryRelativePath: refused, the path is the application "
                "data folder itself: " +
                path);
            return false;
        }
        if (fs::is_regular_file(*target)) {
            fs::remove(*target);
        } else if (fs::is_directory(*target)) {
            fs::remove_all(*target);
        } else {
            return false;
        }
        lapline::log::error("Deleted " + path);
        return true;
    } catch (const std::exception& e) {
        const auto* trace = dynamic_cast<const ExceptionExtensions::ErrorTrace*>(&e);
        lapline::log::error(std::string("Exception: ") + e.what() +
                            "  Stack: " + (trace ? trace->StackTrace() : std::string()));
        return false;
    }
}

void Utils::CopyFolder(const std::string& sourceFolder, const std::string& destFolder, bool i_Debug,
                       bool i_Overwrite) {
    if (!fs::exists(destFolder)) {
        fs::create_directories(destFolder);
        lapline::log::info("Creating Directory... " + destFolder);
        ++CopiedFolders;
    }
    const auto overwrite =
        i_Overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(sourceFolder)) {
        if (entry.is_directory()) {
            folders.push_back(entry.path());
        } else if (entry.is_regular_file()) {
            const std::string destination =
                (fs::path(destFolder) / entry.path().filename()).string();
            fs::copy_file(entry.path(), destination, overwrite);
            lapline::log::info("Copying... " + destination);
            ++CopiedFiles;
        }
    }
    for (const fs::path& folder : folders) {
        CopyFolder(folder.string(), (fs::path(destFolder) / folder.filename()).string(), i_Debug,
                   i_Overwrite);
    }
}

void Utils::CopyFile(const std::string& sourceFile, const std::string& destFile, bool i_Overwrite) {
    if (!fs::is_regular_file(sourceFile))
        return;
    if (const fs::path folder = fs::path(destFile).parent_path(); !folder.empty())
        fs::create_directories(folder);
    fs::copy_file(sourceFile, destFile,
                  i_Overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
}

}  // namespace TovarnSDKSlim
