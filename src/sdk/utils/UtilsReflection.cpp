#include "engine/core/Log.h"
#include "sdk/utils/Utils.h"

namespace TovarnSDKSlim {

const lapline::RuntimeType* Utils::GetTypeByString(std::span<const std::string_view> i_Types) {
    if (i_Types.empty())
        return nullptr;
    const lapline::TypeRegistry& registry = lapline::TypeRegistry::shared();
    // Modules outside: a later name in an earlier module wins over an earlier name.
    for (const std::string& module : registry.modules()) {
        for (std::string_view name : i_Types) {
            if (const lapline::RuntimeType* type = registry.find(module, name))
                return type;
        }
    }
    return nullptr;
}

const lapline::RuntimeType* Utils::GetTypeByName(std::string_view i_TypeName) {
    const lapline::TypeRegistry& registry = lapline::TypeRegistry::shared();
    for (const std::string& module : registry.modules()) {
        if (const lapline::RuntimeType* type = registry.find(module, i_TypeName)) {
            lapline::log::error(type->name());
            return type;
        }
    }
    return nullptr;
}

std::any Utils::GetFieldValue(const std::string& i_TypeName, const std::string& i_FieldName) {
    const std::string notFound =
        "GetFieldValue(): can't find type: " + i_TypeName + " field: " + i_FieldName;
    const lapline::RuntimeType* type = GetTypeByString(i_TypeName);
    if (!type) {
        lapline::log::error(notFound);
        return {};
    }
    if (const auto* property = type->staticProperty(i_FieldName))
        return (*property)();
    if (const auto* field = type->staticField(i_FieldName))
        return (*field)();
    if (const auto* operation = type->instanceOperation(i_FieldName))
        return (*operation)(GetFieldValue(type->fullName(), "afInstance"));
    lapline::log::error(notFound);
    return {};
}

}  // namespace TovarnSDKSlim
