#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapline::services {

// Where the maker's web server is: config/crosspromo.json of the application data folder,
// with the same file of the persistent data folder laid over it.
struct PromoSettings {
    static constexpr char kFileName[] = "crosspromo.json";
    // Serve the files of promo/ in the application data folder from 127.0.0.1.
    static constexpr char kLocalServer[] = "local";

    // "local", or an http or https address without the folder part.
    std::string serverBaseUrl = kLocalServer;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("serverBaseUrl", self.serverBaseUrl);
    }

    // A missing file keeps the default; a broken one or an address of another scheme keeps it
    // with a warning.
    static PromoSettings load();
    static PromoSettings load(const std::filesystem::path& shipped,
                              const std::optional<std::filesystem::path>& user);
};

// The maker's web server base address, no trailing "/". With the "local" setting the local
// server is started on first use and serves for the rest of the process; empty when it
// cannot start.
std::string makerServerBaseUrl();

}  // namespace lapline::services
