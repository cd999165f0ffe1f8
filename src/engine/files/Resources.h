#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lapline::resources {

// Built-in resources live under content/resources/ of the application data folder and are
// named by their path there without extension ("Quill_Settings", "levels/pictures/1").
// Names that would leave that folder are refused.

// The file for a resource name: the first of name.json, name.xml, name.txt, name.png,
// name.jpg, name.bytes, or the name as given when it carries its extension.
std::optional<std::filesystem::path> find(std::string_view name);
// Every resource name (without extension) below a folder of resources; "" is the whole tree.
std::vector<std::string> list(std::string_view folder = "");

// Contents, or nothing when missing, unreadable or larger than the limit.
constexpr std::uintmax_t kMaxResourceBytes = 64u << 20;
std::optional<std::string> readText(std::string_view name);
std::optional<std::vector<std::uint8_t>> readBytes(std::string_view name);

std::filesystem::path root();

}  // namespace lapline::resources
