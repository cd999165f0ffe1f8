#include "engine/files/Resources.h"

#include <algorithm>
#include <array>
#include <system_error>

#include "engine/files/Folders.h"
#include "engine/files/RegularFile.h"

namespace lapline::resources {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 6> kExtensions = {".json", ".xml", ".txt",
                                                         ".png",  ".jpg", ".bytes"};

// A relative name with no "..", so a resource name cannot reach outside the folder.
bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    const fs::path p(name);
    return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::optional<std::string> readFile(const fs::path& path) {
    std::string error;
    return readRegularFile(path, kMaxResourceBytes, error);
}

}  // namespace

fs::path root() {
    return folders::appData() / "resources";
}

std::optional<fs::path> find(std::string_view name) {
    if (!safeName(name))
        return std::nullopt;
    const fs::path base = root() / fs::path(name);
    std::error_code ec;
    for (std::string_view ext : kExtensions) {
        fs::path candidate = base;
        candidate += ext;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    if (fs::is_regular_file(base, ec))
        return base;
    return std::nullopt;
}

std::vector<std::string> list(std::string_view folder) {
    std::vector<std::string> names;
    if (!folder.empty() && !safeName(folder))
        return names;
    const fs::path start = root() / fs::path(folder);
    std::error_code ec;
    if (!fs::is_directory(start, ec))
        return names;
    for (auto it = fs::recursive_directory_iterator(start, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec))
            continue;
        fs::path rel = fs::relative(it->path(), root(), ec);
        rel.replace_extension();
        names.push_back(rel.generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readText(std::string_view name) {
    const auto path = find(name);
    return path ? readFile(*path) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name) {
    const auto text = readText(name);
    if (!text)
        return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

}  // namespace lapline::resources
