#include "sdk/diagnostics/StackFrameInfo.h"

#include <cctype>
#include <vector>

namespace ExceptionExtensions {

namespace {

constexpr std::string_view kOperator = "operator";

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// "operator" as a word: not the start of a name such as "operators" or "operatorCount".
bool startsOperator(std::string_view s, size_t i) {
    if (s.substr(i, kOperator.size()) != kOperator)
        return false;
    const size_t after = i + kOperator.size();
    if (after < s.size() && isIdentifierChar(s[after]))
        return false;
    return i == 0 || s[i - 1] == ':' || s[i - 1] == ' ';
}

// Past "operator" and its symbol, so "operator()" and "operator<" are not read as brackets.
size_t skipOperator(std::string_view s, size_t i) {
    i += kOperator.size();
    if (s.substr(i, 2) == "()")
        return i + 2;
    while (i < s.size() && s[i] != '(')
        ++i;
    return i;
}

// The qualified name of the function: up to its parameter list, after its return type.
std::string_view qualifiedName(std::string_view s) {
    if (const size_t with = s.find(" [with "); with != std::string_view::npos)
        s = s.substr(0, with);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (startsOperator(s, i)) {
            i = skipOperator(s, i);
            if (i >= s.size())
                break;
        }
        const char c = s[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == ' ' && depth == 0) {
            start = i + 1;
        } else if (c == '(' && depth == 0) {
            return s.substr(start, i - start);
        }
    }
    return s.substr(start);
}

std::vector<std::string_view> splitQualifiers(std::string_view name) {
    std::vector<std::string_view> parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        if (startsOperator(name, i)) {
            i = skipOperator(name, i) - 1;
            continue;
        }
        if (name[i] == '<') {
            ++depth;
        } else if (name[i] == '>') {
            --depth;
        } else if (depth == 0 && name.substr(i, 2) == "::") {
            parts.push_back(name.substr(start, i - start));
            start = i + 2;
            ++i;
        }
    }
    parts.push_back(name.substr(start));
    return parts;
}

std::string withoutTemplateArguments(std::string_view name) {
    return std::string(name.substr(0, name.find('<')));
}

}  // namespace

StackFrameInfo StackFrameInfo::FromSourceLocation(const lapline::SourceLocation& where) {
    return FromFunctionName(where.function);
}

StackFrameInfo StackFrameInfo::FromFunctionName(std::string_view functionName) {
    const auto parts = splitQualifiers(qualifiedName(functionName));
    StackFrameInfo frame;
    frame.MethodName = std::string(parts.back());
    if (parts.size() >= 2)
        frame.ClassName = withoutTemplateArguments(parts[parts.size() - 2]);
    for (size_t i = 0; i + 2 < parts.size(); ++i) {
        if (!frame.Namespace.empty())
            frame.Namespace += '.';
        frame.Namespace += withoutTemplateArguments(parts[i]);
    }
    return frame;
}

}  // namespace ExceptionExtensions
