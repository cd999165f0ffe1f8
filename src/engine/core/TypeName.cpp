#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace lapline {

std::string typeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string raw = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += raw[i];
        }
    }
    // Engine classes are named without the engine's own namespace.
    constexpr std::string_view engineNamespace = "lapline.";
    if (name.starts_with(engineNamespace))
        return name.substr(engineNamespace.size());
    return name;
}

std::string shortTypeName(const std::type_info& type) {
    const std::string full = typeName(type);
    const size_t template_start = full.find('<');
    const size_t dot = full.rfind('.', template_start);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

}  // namespace lapline
