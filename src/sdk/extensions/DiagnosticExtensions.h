#pragma once

#include <exception>
#include <ranges>
#include <string_view>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "sdk/extensions/Absence.h"

// Error lines about missing references and caught errors.
namespace TovarnSDKSlim::ExtensionMethods {

// When the target is absent by the plain reference test.
template <class T>
void ShowDebugErrorIfNull(const T& i_Target, std::string_view i_ClassName,
                          std::string_view i_FuncName, std::string_view i_VariableName) {
    if (detail::isUnset(i_Target)) {
        lapline::log::error(
            fmt::format("{0}: {1} @ {2} is null", i_ClassName, i_FuncName, i_VariableName));
    }
}

// When the item is absent, a destroyed engine object included.
template <class T>
requires(!std::ranges::range<T>) void ReferenceCheck(const T& i_Item,
                                                     std::string_view i_ClassName = "",
                                                     std::string_view i_MemberName = "") {
    if (detail::isAbsent(i_Item)) {
        lapline::log::error(
            fmt::format("{0}-{1}: Error, check your references!", i_ClassName, i_MemberName));
    }
}

// One line at the first absent element.
template <std::ranges::range R>
void ReferenceCheck(const R& i_Array, std::string_view i_ClassName = "",
                    std::string_view i_MemberName = "") {
    for (const auto& item : i_Array) {
        if (detail::isAbsent(item)) {
            ReferenceCheck(item, i_ClassName, i_MemberName);
            return;
        }
    }
}

// A caught error as one line, with its stack trace when it carries one (an ErrorTrace);
// other errors leave that part empty.
void Process(const std::exception& i_Exception, std::string_view i_Class,
             std::string_view i_FunctionName);

}  // namespace TovarnSDKSlim::ExtensionMethods
