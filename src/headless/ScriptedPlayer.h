#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/GraphicsContext.h"
#include "gamedata/LevelData.h"
#include "headless/PlayScript.h"
#include "scenes/LevelScene.h"

namespace lapline {

class Autopilot;
class World;

// The player's input in a scripted run: the script's taps, drags and keys, and in races the
// autopilot at the wheel (unless turned off).
class ScriptedPlayerInput final : public InputSource {
public:
    explicit ScriptedPlayerInput(World& world);
    ~ScriptedPlayerInput() override;

    ScriptedInput& hands() { return hands_; }
    void setAutopilot(bool on) { autopilotOn_ = on; }
    void fill(InputFrame& frame) override;

private:
    World& world_;
    ScriptedInput hands_;
    bool autopilotOn_ = true;
    std::unique_ptr<Autopilot> autopilot_;
    Ref<SceneObject> raceHolder_;  // the race the autopilot drives in
};

// What the screen shows, as the `show` command prints it: the scene, then every visible
// label, button, slider and picture in drawing order, one a line, each ending with its
// rectangle on the screen: " [x y w h]", pixels from the top left.
std::vector<std::string> describeScreen(World& world);

// A script to run against the game's real scenes from the start scene, headless, and where
// its transcript goes: each command after "> ", and what `show` prints.
struct ScriptedRun {
    const std::vector<PlayCommand>* commands = nullptr;
    std::string scriptName;  // for messages
    std::ostream* transcript = nullptr;
    std::ostream* errors = nullptr;
    float frameTime = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    PixelSize screen{1280, 720};  // the screen the scenes are laid out on
};

// The whole game set up as `lapline play --headless` runs it, then the script, a frame at a
// time: advance() runs the commands due and one frame, false once the script has ended.
class ScriptedGame {
public:
    ScriptedGame(const LevelSet& levels, const ScriptedRun& run);
    ~ScriptedGame();
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    bool advance();
    // Whether the next frame would wait in wall time for outside work (downloads) it is due
    // to see; a runner that cannot wait inside a frame advances once this is false.
    bool waitsForOutsideWork() const;
    int exitCode() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    bool ended_ = false;
};

// The same, played to its end. Returns the exit code: 0 when every command did what it says,
// 1 (with the reason on `errors`) at the first that did not.
int runScriptedGame(const LevelSet& levels, const ScriptedRun& run);

}  // namespace lapline
