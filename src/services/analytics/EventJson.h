#pragma once

#include <nlohmann/json.hpp>

#include "services/analytics/OrderedMap.h"

namespace lapline::services {

// Parameter values as the call log writes them: texts as strings, integers and reals as JSON
// numbers; maps as objects in entry order.
nlohmann::ordered_json toJson(const EventValue& value);
nlohmann::ordered_json toJson(const ParameterMap& map);
nlohmann::ordered_json toJson(const TextMap& map);

}  // namespace lapline::services
