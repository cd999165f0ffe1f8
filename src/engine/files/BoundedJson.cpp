#include "engine/files/BoundedJson.h"

#include "engine/core/Quote.h"
#include "engine/files/RegularFile.h"

namespace lapline {

namespace {

using nlohmann::json;

// Thrown from the parser's callback to stop it at the first bound passed.
struct BoundPassed {
    std::string what;
};

JsonDocument failed(std::string error, std::string summary) {
    return {std::nullopt, std::move(error), std::move(summary)};
}

// nlohmann's text without its "[json.exception.parse_error.101] " tag.
std::string parserWords(const json::exception& e) {
    std::string what = e.what();
    if (auto p = what.find("] "); p != std::string::npos)
        what = what.substr(p + 2);
    return escape(what);
}

}  // namespace

JsonDocument parseBoundedJson(std::string_view text, const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        const std::string e = "is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return failed(e, e);
    }
    std::size_t values = 0;
    auto check = [&](int depth, json::parse_event_t event, json& parsed) {
        using Event = json::parse_event_t;
        if (event == Event::object_end || event == Event::array_end)
            return true;
        if (++values > limits.maxValues)
            throw BoundPassed{"holds more than " + std::to_string(limits.maxValues) + " values"};
        if ((event == Event::object_start || event == Event::array_start) &&
            depth >= limits.maxDepth) {
            throw BoundPassed{"nests arrays and objects more than " +
                              std::to_string(limits.maxDepth) + " deep"};
        }
        if (parsed.is_string() && parsed.get_ref<const std::string&>().size() > limits.maxTextBytes)
            throw BoundPassed{"holds a text longer than " + std::to_string(limits.maxTextBytes) +
                              " bytes"};
        return true;
    };
    try {
        return {json::parse(text, check), {}, {}};
    } catch (const BoundPassed& e) {
        return failed(e.what, e.what);
    } catch (const json::parse_error& e) {
        return failed("is not valid JSON: " + parserWords(e),
                      "is not valid JSON (byte " + std::to_string(e.byte) + ")");
    } catch (const json::out_of_range& e) {
        return failed("holds a number out of range: " + parserWords(e),
                      "holds a number out of range");
    } catch (const json::exception& e) {
        return failed("cannot be read as JSON: " + parserWords(e), "cannot be read as JSON");
    }
}

JsonDocument readBoundedJson(const std::filesystem::path& file, const JsonLimits& limits) {
    std::string error;
    const auto text = readRegularFile(file, limits.maxBytes, error);
    if (!text)
        return failed(error, error);
    return parseBoundedJson(*text, limits);
}

}  // namespace lapline
