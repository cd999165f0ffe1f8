#pragma once

#include <filesystem>
#include <optional>

namespace lapline::net {

// Limits of every web request: config/net.json of the application data folder, with the
// same file of the persistent data folder laid over it.
struct WebRequestSettings {
    static constexpr char kFileName[] = "net.json";
    // What a file may set; anything outside keeps the value before it, with a warning.
    static constexpr float kMinTimeoutSeconds = 0.001f;
    static constexpr float kMaxTimeoutSeconds = 3600;
    static constexpr int kMaxRedirects = 20;

    float connectTimeoutSeconds = 10;
    float totalTimeoutSeconds = 30;
    int maxRedirects = 5;

    template <class Self, class Visit>
    static void fields(Self& self, Visit&& visit) {
        visit("connectTimeoutSeconds", self.connectTimeoutSeconds);
        visit("totalTimeoutSeconds", self.totalTimeoutSeconds);
        visit("maxRedirects", self.maxRedirects);
    }

    // A missing file keeps the defaults; a broken one, or a value out of its range, keeps them
    // with a warning.
    static WebRequestSettings load();
    static WebRequestSettings load(const std::filesystem::path& shipped,
                                   const std::optional<std::filesystem::path>& user);
};

}  // namespace lapline::net
