#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/ads/AdTypes.h"

namespace lapline::services::ads {

// What one load asks the network for. Made by AdRequest::Builder; the test network reads
// nothing of it but records it with the load.
class AdRequest {
public:
    // The marker a request uses to name simulators as test devices.
    static constexpr char kTestDeviceSimulator[] = "SIMULATOR";

    class Builder;

    const std::vector<std::string>& testDevices() const { return testDevices_; }
    const std::vector<std::string>& keywords() const { return keywords_; }
    Gender gender() const { return gender_; }
    const std::optional<std::chrono::system_clock::time_point>& birthday() const {
        return birthday_;
    }
    const std::optional<bool>& childDirected() const { return childDirected_; }
    const std::vector<std::pair<std::string, std::string>>& extras() const { return extras_; }
    // The builder calls that made it, in order: [{"addTestDevice": "SIMULATOR"}, ...].
    const nlohmann::ordered_json& steps() const { return steps_; }

private:
    std::vector<std::string> testDevices_;
    std::vector<std::string> keywords_;
    Gender gender_ = Gender::Unknown;
    std::optional<std::chrono::system_clock::time_point> birthday_;
    std::optional<bool> childDirected_;
    std::vector<std::pair<std::string, std::string>> extras_;
    nlohmann::ordered_json steps_ = nlohmann::ordered_json::array();
};

class AdRequest::Builder {
public:
    Builder& addTestDevice(std::string deviceId);
    Builder& addKeyword(std::string keyword);
    Builder& setGender(Gender gender);
    Builder& setBirthday(std::chrono::system_clock::time_point birthday);
    Builder& tagForChildDirectedTreatment(bool childDirected);
    Builder& addExtra(std::string key, std::string value);
    AdRequest build() const;

private:
    AdRequest request_;
};

std::string_view genderName(Gender gender);

}  // namespace lapline::services::ads
