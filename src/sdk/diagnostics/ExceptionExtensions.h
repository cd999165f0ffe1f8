#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include "engine/core/SourceLocation.h"

#include "sdk/diagnostics/ErrorTrace.h"
#include "sdk/diagnostics/ObjectDump.h"
#include "sdk/diagnostics/StackFrameInfo.h"

// Turns a caught error into the multi-line diagnostic text of logs and error reports: where it
// was caught, its message, source and stack trace, its direct inner error (std::nested_exception,
// as std::throw_with_nested makes), an optional one-level dump of an extra object, and the
// device facts. Lines end in CR LF. Writes nothing anywhere.
//
//     catch (const std::exception& e) {
//         log::error(ExceptionExtensions::ToLogString(e, &carSave));  // location: this function
//     }
namespace ExceptionExtensions {

inline constexpr std::string_view tab = "   ";
inline constexpr std::string_view nl = "\r\n";

// The additional object of a report, dumped when the report is made; absent for nullptr.
class AdditionalObject {
public:
    AdditionalObject() = default;
    AdditionalObject(std::nullptr_t) {}
    AdditionalObject(const char* text) {
        if (text)
            dump_ = std::string(text);
    }
    template <class T>
    AdditionalObject(const T* obj) {
        if (obj)
            dump_ = ObjectDump(*obj);
    }
    const std::optional<std::string>& dump() const { return dump_; }

private:
    std::optional<std::string> dump_;
};

std::string ToLogString(const std::exception& excep, const StackFrameInfo& stackFrame,
                        const AdditionalObject& AdditionalInfo = {});

// The location is the function that calls this, where the error was caught.
inline std::string ToLogString(
    const std::exception& excep, const AdditionalObject& AdditionalInfo = {},
    const lapline::SourceLocation& where = lapline::SourceLocation::current()) {
    return ToLogString(excep, StackFrameInfo::FromSourceLocation(where), AdditionalInfo);
}

}  // namespace ExceptionExtensions
