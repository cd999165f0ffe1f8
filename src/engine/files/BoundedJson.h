#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace lapline {

// Bounds on JSON that comes from outside (level files, configuration, downloads): they are
// checked while the document is built, so a hostile file is refused before it costs more than
// a few times its own size.
struct JsonLimits {
    std::uintmax_t maxBytes = 1u << 20;
    int maxDepth = 32;                    // arrays and objects inside one another
    std::size_t maxValues = 1u << 16;     // values, keys, arrays and objects in the whole document
    std::size_t maxTextBytes = 1u << 16;  // one text or key
};

// The document, or what is wrong. Every error of the parser (syntax, a number that does not
// fit, a bound passed) ends up here: parsing never throws.
struct JsonDocument {
    std::optional<nlohmann::json> value;
    // What is wrong, in words that follow the file's name ("is not valid JSON: parse error at
    // line 2, column 7: ..."); it may quote the text, with control bytes and invalid UTF-8
    // escaped.
    std::string error;
    // The same without any of the text, for files that may hold keys ("is not valid JSON
    // (byte 57)").
    std::string summary;
};

JsonDocument parseBoundedJson(std::string_view text, const JsonLimits& limits);
// The file's JSON; a file that is missing, not a regular file or larger than maxBytes is an
// error like any other ("is missing", "is larger than ... bytes").
JsonDocument readBoundedJson(const std::filesystem::path& file, const JsonLimits& limits);

}  // namespace lapline
