#include "services/analytics/EventJson.h"

namespace lapline::services {

nlohmann::ordered_json toJson(const EventValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json toJson(const ParameterMap& map) {
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map)
        json[key] = toJson(value);
    return json;
}

nlohmann::ordered_json toJson(const TextMap& map) {
    auto json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map)
        json[key] = value;
    return json;
}

}  // namespace lapline::services
