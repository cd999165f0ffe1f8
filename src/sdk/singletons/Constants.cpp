#include "sdk/singletons/Constants.h"

#include <fstream>
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace TovarnSDKSlim {

namespace {

constexpr char kLinksFile[] = "publisher_links.json";

std::string link(const std::string& key) {
    static std::once_flag loaded;
    static std::map<std::string, std::string> links;
    std::call_once(loaded, [] {
        const auto path = lapline::folders::appData() / "config" / kLinksFile;
        std::ifstream in(path);
        const auto data = nlohmann::json::parse(in, nullptr, false);
        if (data.is_discarded() || !data.is_object()) {
            lapline::log::warning(std::string("Publisher links are not configured: config/") +
                                  kLinksFile);
            return;
        }
        for (const auto& [name, value] : data.items()) {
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
