/*
 * Serves the publisher's link settings by name. Each Constants method passes its own name as the
 * key to link(), which reads the JSON file on the first request into a map that later requests
 * share. A key that is absent, or a file that failed to load, comes out as an empty string.
 */
#include "sdk/singletons/Constants.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/files/BoundedJson.h"
#include "engine/files/Folders.h"

namespace TovarnSDKSlim {

namespace {

constexpr char kLinksFile[] = "publisher_links.json";

std::string link(const std::string& key) {
    static std::once_flag loaded;
    static std::map<std::string, std::string> links;
    std::call_once(loaded, [] {
        const auto path = lapline::folders::appData() / "config" / kLinksFile;
        const auto doc = lapline::readBoundedJson(path, {64 * 1024, 8, 4096, 4096});
        if (!doc.value || !doc.value->is_object()) {
            lapline::log::warning(std::string("Publisher links are not configured: config/") +
                                  kLinksFile +
                                  (doc.value ? " does not hold an object" : " " + doc.error));
            // A normal return still completes the once flag, so the warning appears once and a
            // file added later is not read until restart.
            return;
        }
        for (const auto& [name, value] : doc.value->items()) {
            // Non-string values are skipped, so their keys read as not configured.
            if (value.is_string())
                links[name] = value.get<std::string>();
        }
    });
    const auto found = links.find(key);
    return found == links.end() ? std::string() : found->second;
}

}  // namespace

std::string Constants::FacebookPage() {
    return link("FacebookPage");
}
std::string Constants::PP() {
    return link("PP");
}
std::string Constants::AndroidMoreGame() {
    return link("AndroidMoreGame");
}
std::string Constants::IOSMoreGame() {
    return link("IOSMoreGame");
}

}  // namespace TovarnSDKSlim
