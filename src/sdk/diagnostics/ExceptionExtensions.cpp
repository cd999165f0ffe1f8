#include "sdk/diagnostics/ExceptionExtensions.h"

#include "engine/device/Device.h"

namespace ExceptionExtensions {

namespace {

struct ErrorFacts {
    std::string message;
    std::string source;
    std::string stackTrace;
};

ErrorFacts factsOf(const std::exception& error) {
    ErrorFacts facts{error.what() ? error.what() : "", "", ""};
    if (const auto* trace = dynamic_cast<const ErrorTrace*>(&error)) {
        facts.source = trace->Source();
        facts.stackTrace = trace->StackTrace();
    }
    return facts;
}

// The direct inner error only; its own inner error is not followed.
std::optional<ErrorFacts> innerOf(const std::exception& error) {
    const auto* nested = dynamic_cast<const std::nested_exception*>(&error);
    if (!nested || !nested->nested_ptr())
        return std::nullopt;
    try {
        std::rethrow_exception(nested->nested_ptr());
    } catch (const std::exception& inner) {
        return factsOf(inner);
    } catch (...) {
        return ErrorFacts{};
    }
}

class Text {
public:
    Text& operator<<(std::string_view piece) {
        text_.append(piece);
        return *this;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace

std::string ToLogString(const std::exception& excep, const StackFrameInfo& stackFrame,
                        const AdditionalObject& AdditionalInfo) {
    const ErrorFacts error = factsOf(excep);
    Text t;
    t << "Exception Location:" << nl;
    t << tab << "Namespace: " << stackFrame.Namespace << nl;
    t << tab << "Class Name: " << stackFrame.ClassName << nl;
    t << tab << "Method Name: " << stackFrame.MethodName << nl;
    t << "Exception Information:" << nl;
    t << tab << "Message: " << error.message << nl;
    t << tab << "Source: " << error.source << nl << nl;
    t << "Stack Trace: " << nl << " " << error.stackTrace << nl << nl;
    if (const auto inner = innerOf(excep)) {
        t << tab << nl << "Inner Exception Info:" << nl;
        t << tab << tab << "Message: " << inner->message << nl;
        t << tab << tab << "Source: " << inner->source << nl;
        t << tab << tab << "Stack Trace: " << inner->stackTrace << nl;
    }
    if (const auto& dump = AdditionalInfo.dump()) {
        t << "Additional Object Info" << nl;
        t << tab << *dump << nl;
    }
    const lapline::device::DeviceFacts& device = lapline::device::facts();
    t << "Device Info:" << nl;
    t << tab << "Device OS: " << device.operatingSystem << " " << nl;
    t << tab << "Device Model: " << device.model << " " << nl;
    t << tab << "Device Type: " << device.type << " " << nl;
    t << tab << "Device Name: " << device.name << " " << nl;
    t << tab << "Device ID: " << device.uniqueIdentifier << " " << nl;
    t << tab << "Device Memory: " << std::to_string(device.memoryMB) << " " << nl;
    return t.take();
}

}  // namespace ExceptionExtensions
