#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lapline {

// The ad mediation's own settings: config/mediation.json of the application data folder,
// with the same file of the persistent data folder laid over it.
struct MediationSettings {
    static constexpr char kFileName[] = "mediation.json";

    // The two devices every request names as test devices (32 hexadecimal digits each);
    // an empty one is left out.
    std::vector<std::string> testDeviceIds;

    static const MediationSettings& shared();
    static MediationSettings load(const std::filesystem::path& shipped,
                                  const std::optional<std::filesystem::path>& user);
};

}  // namespace lapline
