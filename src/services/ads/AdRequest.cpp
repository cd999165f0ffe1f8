#include "services/ads/AdRequest.h"

#include <ctime>

namespace lapline::services::ads {

namespace {

// Local date and time, as the device would show the birthday.
std::string localText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

}  // namespace

std::string_view genderName(Gender gender) {
    switch (gender) {
        case Gender::Male:
            return "Male";
        case Gender::Female:
            return "Female";
        case Gender::Unknown:
            break;
    }
    return "Unknown";
}

AdRequest::Builder& AdRequest::Builder::addTestDevice(std::string deviceId) {
    request_.steps_.push_back({{"addTestDevice", deviceId}});
    request_.testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addKeyword(std::string keyword) {
    request_.steps_.push_back({{"addKeyword", keyword}});
    request_.keywords_.push_back(std::move(keyword));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setGender(Gender gender) {
    request_.steps_.push_back({{"setGender", genderName(gender)}});
    request_.gender_ = gender;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::setBirthday(
    std::chrono::system_clock::time_point birthday) {
    request_.steps_.push_back({{"setBirthday", localText(birthday)}});
    request_.birthday_ = birthday;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::tagForChildDirectedTreatment(bool childDirected) {
    request_.steps_.push_back({{"tagForChildDirectedTreatment", childDirected}});
    request_.childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::addExtra(std::string key, std::string value) {
    request_.steps_.push_back({{"addExtra", nlohmann::ordered_json::array({key, value})}});
    request_.extras_.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequest AdRequest::Builder::build() const {
    AdRequest request = request_;
    request.steps_.push_back({{"build", nullptr}});
    return request;
}

}  // namespace lapline::services::ads
