#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lapline {

// A script of the scripted player: one command a line, '#' starts a comment.
//   wait SECONDS          let that much game time pass
//   waitfor NAME SECONDS  let time pass until an active object NAME exists, at most SECONDS
//   click NAME            tap the centre of the control on the active object NAME
//   drag NAME DX DY       put a finger on NAME's centre, move it DX, DY pixels, lift it
//   key KEY               press a key for one frame
//   expect NAME TEXT      the label on NAME (or on its button) shows exactly TEXT
//   show                  print the scene and every visible label and control
//   autopilot on|off      whether the autopilot drives in races (on at the start)
struct PlayCommand {
    enum class Kind { Wait, WaitFor, Click, Drag, Key, Expect, Show, Autopilot };
    Kind kind;
    int line = 0;      // 1-based
    std::string text;  // the line as written, without its comment
    std::string name;  // object name, key, or "on"/"off"
    std::string expected;
    float seconds = 0;
    float dx = 0, dy = 0;
};

// A line that is not a command.
class PlayScriptError : public std::runtime_error {
public:
    PlayScriptError(int line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// The keys a script may press.
bool isScriptKey(std::string_view key);

// Throws PlayScriptError for the first bad line.
std::vector<PlayCommand> parsePlayScript(std::string_view text);

}  // namespace lapline
