#pragma once

#include <string>
#include <typeinfo>

namespace lapline {

// Namespace-qualified class name with dots, "TovarnSDKSlim.AnalyticsManager".
std::string typeName(const std::type_info& type);

template <class T>
const std::string& typeName() {
    static const std::string name = typeName(typeid(T));
    return name;
}

// The class name without its namespace.
std::string shortTypeName(const std::type_info& type);

}  // namespace lapline
