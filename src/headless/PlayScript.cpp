#include "headless/PlayScript.h"

#include "engine/core/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lapline {

namespace {

constexpr float kMaxWait = 24 * 3600;

std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i)
            out.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

float number(const std::string& word, int line, const char* what) {
    float v = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = lapline::fromChars(word.data(), end, v);
    if (error != std::errc() || stop != end || !std::isfinite(v))
        throw PlayScriptError(line, std::string(what) + " is not a number: " + word);
    return v;
}

float seconds(const std::string& word, int line) {
    const float s = number(word, line, "SECONDS");
    if (s < 0 || s > kMaxWait)
        throw PlayScriptError(line, "SECONDS must be 0 ... 86400: " + word);
    return s;
}

void arity(const std::vector<std::string>& w, size_t n, int line, const char* usage) {
    if (w.size() != n)
        throw PlayScriptError(line, std::string("usage: ") + usage);
}

// The text after the first `skip` words, as written.
std::string rest(std::string_view line, size_t skip) {
    size_t i = 0;
    for (size_t k = 0; k < skip; ++k) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
    }
    if (i < line.size())
        ++i;  // the one blank between NAME and TEXT
    return std::string(line.substr(std::min(i, line.size())));
}

}  // namespace

bool isScriptKey(std::string_view key) {
    static constexpr std::array<std::string_view, 9> named{
        "up", "down", "left", "right", "space", "escape", "return", "pad_start", "pad_back"};
    if (key.size() == 1)
        return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
    for (auto n : named) {
        if (n == key)
            return true;
    }
    return false;
}

std::vector<PlayCommand> parsePlayScript(std::string_view text) {
    std::vector<PlayCommand> commands;
    int lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty())
            continue;

        PlayCommand c{PlayCommand::Kind::Show, lineNumber, std::string(line), "", "", 0, 0, 0};
        const std::string& verb = w[0];
        if (verb == "wait") {
            arity(w, 2, lineNumber, "wait SECONDS");
            c.kind = PlayCommand::Kind::Wait;
            c.seconds = seconds(w[1], lineNumber);
        } else if (verb == "waitfor") {
            arity(w, 3, lineNumber, "waitfor NAME SECONDS");
            c.kind = PlayCommand::Kind::WaitFor;
            c.name = w[1];
            c.seconds = seconds(w[2], lineNumber);
        } else if (verb == "click") {
            arity(w, 2, lineNumber, "click NAME");
            c.kind = PlayCommand::Kind::Click;
            c.name = w[1];
        } else if (verb == "drag") {
            arity(w, 4, lineNumber, "drag NAME DX DY");
            c.kind = PlayCommand::Kind::Drag;
            c.name = w[1];
            c.dx = number(w[2], lineNumber, "DX");
            c.dy = number(w[3], lineNumber, "DY");
        } else if (verb == "key") {
            arity(w, 2, lineNumber, "key KEY");
            if (!isScriptKey(w[1]))
                throw PlayScriptError(lineNumber, "unknown key: " + w[1]);
            c.kind = PlayCommand::Kind::Key;
            c.name = w[1];
        } else if (verb == "expect") {
            if (w.size() < 2)
                throw PlayScriptError(lineNumber, "usage: expect NAME TEXT");
            c.kind = PlayCommand::Kind::Expect;
            c.name = w[1];
            c.expected = rest(line, 2);
        } else if (verb == "show") {
            arity(w, 1, lineNumber, "show");
        } else if (verb == "autopilot") {
            arity(w, 2, lineNumber, "autopilot on|off");
            if (w[1] != "on" && w[1] != "off")
                throw PlayScriptError(lineNumber, "usage: autopilot on|off");
            c.kind = PlayCommand::Kind::Autopilot;
            c.name = w[1];
        } else {
            throw PlayScriptError(lineNumber, "unknown command: " + verb);
        }
        commands.push_back(std::move(c));
    }
    return commands;
}

}  // namespace lapline
