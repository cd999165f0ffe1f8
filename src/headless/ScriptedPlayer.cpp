#include "headless/ScriptedPlayer.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <functional>

#include "autopilot/Autopilot.h"
#include "engine/core/Quote.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/BeforeDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"
#include "scenes/ScenePhysics.h"

namespace lapline {

namespace {

constexpr int kDragFrames = 10;
constexpr int kFinger = 0;

bool shown(const Component* c) {
    return c && c->isActiveAndEnabled();
}

// The first visible text below (and on) an object, for a control's caption.
const TextLabel* captionOf(const SceneObject& o) {
    for (const TextLabel* l : o.getComponentsInChildren<TextLabel>()) {
        if (shown(l) && !l->text().empty())
            return l;
    }
    return nullptr;
}

const Image* pictureOf(const SceneObject& o) {
    for (const Image* img : o.getComponentsInChildren<Image>()) {
        if (shown(img) && img->sprite)
            return img;
    }
    return nullptr;
}

// " [x y w h]": the rectangle in whole pixels from the top left, its edges rounded.
std::string placeOf(const SceneObject& o, Vec2 screen) {
    const Rect r = ui_layout::screenRect(o, screen);
    const long left = std::lround(r.x), right = std::lround(r.x + r.width);
    const long top = std::lround(screen.y - (r.y + r.height)), bottom = std::lround(screen.y - r.y);
    return " [" + std::to_string(left) + " " + std::to_string(top) + " " +
           std::to_string(right - left) + " " + std::to_string(bottom - top) + "]";
}

void describe(const SceneObject& o, Vec2 screen, std::vector<std::string>& lines) {
    if (!o.activeInHierarchy())
        return;
    if (const auto* button = o.getComponent<Button>(); shown(button)) {
        std::string line = "  button " + o.name() + " ";
        if (const TextLabel* caption = captionOf(o))
            line += quote(caption->text());
        else if (const Image* picture = pictureOf(o))
            line += "(" + picture->sprite->name + ")";
        else
            line += "\"\"";
        if (!button->interactable)
            line += " [not interactable]";
        lines.push_back(line + placeOf(o, screen));
        return;
    }
    if (const auto* slider = o.getComponent<Slider>(); shown(slider)) {
        char value[32];
        std::snprintf(value, sizeof value, "%.2f", static_cast<double>(slider->value()));
        lines.push_back("  slider " + o.name() + " " + value + placeOf(o, screen));
        return;
    }
    if (const auto* label = o.getComponent<TextLabel>(); shown(label))
        lines.push_back("  label " + o.name() + " " + quote(label->text()) + placeOf(o, screen));
    if (const auto* image = o.getComponent<Image>();
        shown(image) && image->sprite && !image->blocksPointer)
        lines.push_back("  image " + o.name() + " (" + image->sprite->name + ")" +
                        placeOf(o, screen));
    for (const Transform* child : o.transform().children())
        describe(child->sceneObject(), screen, lines);
}

Vec2 screenSize(World& world) {
    const Input* input = Input::of(world);
    return input ? Vec2{static_cast<float>(input->screenWidth()),
                        static_cast<float>(input->screenHeight())}
                 : Vec2{1920, 1080};
}

}  // namespace

ScriptedPlayerInput::ScriptedPlayerInput(World& world) : world_(world) {}
ScriptedPlayerInput::~ScriptedPlayerInput() = default;

void ScriptedPlayerInput::fill(InputFrame& frame) {
    hands_.fill(frame);
    SceneObject* race = world_.activeSceneIndex() >= 2 ? world_.find("GameManager") : nullptr;
    if (!autopilotOn_ || !race) {
        autopilot_.reset();
        return;
    }
    // A new autopilot for every race, in the steering mode the player chose.
    if (!autopilot_ || race != raceHolder_.get()) {
        autopilot_ = std::make_unique<Autopilot>(world_, prefs::getInt("ControlSettings", 0));
        raceHolder_ = race;
    }
    autopilot_->fillOver(frame);
}

std::vector<std::string> describeScreen(World& world) {
    std::vector<std::string> lines{"scene " + std::to_string(world.activeSceneIndex()) + " " +
                                   world.activeSceneName()};
    // In drawing order, so the topmost comes last.
    const Vec2 screen = screenSize(world);
    for (const Canvas* c : ui_layout::outermostCanvases(world))
        describe(c->sceneObject(), screen, lines);
    return lines;
}

namespace {

// Plays the script a frame at a time, so that a caller may hand control back between frames
// (a web page's downloads complete only then). Each command is turned into steps, each done
// at a frame boundary and followed by its frames.
class Runner {
public:
    Runner(World& world, ScriptedPlayerInput& input, const ScriptedRun& run)
        : world_(world), input_(input), run_(run) {}

    // Does what is due before the next frame, then runs it; false once the script is over.
    bool advance() {
        for (;;) {
            if (framesLeft_ > 0 && !world_.quitRequested()) {
                world_.runFrame(run_.frameTime);
                --framesLeft_;
                return true;
            }
            framesLeft_ = 0;
            if (steps_.empty()) {
                if (next_ == run_.commands->size())
                    return finish(0);
                const PlayCommand& c = (*run_.commands)[next_++];
                *run_.transcript << "> " << c.text << '\n';
                line_ = c.line;
                if (!plan(c))
                    return finish(1);
                continue;
            }
            Step step = std::move(steps_.front());
            steps_.pop_front();
            const Next next = step();
            if (!next.ok)
                return finish(1);
            framesLeft_ = next.frames;
            if (next.again)
                steps_.push_front(std::move(step));
        }
    }
    int exitCode() const { return exitCode_; }

private:
    // What a step asks for after it: frames to run, and whether it is done again after them.
    struct Next {
        bool ok = true;
        std::int64_t frames = 0;
        bool again = false;
    };
    using Step = std::function<Next()>;

    bool finish(int code) {
        run_.transcript->flush();
        exitCode_ = code;
        return false;
    }
    bool fail(const std::string& message) {
        run_.transcript->flush();
        *run_.errors << run_.scriptName << ":" << line_ << ": " << message << '\n';
        return false;
    }
    void then(Step step) { steps_.push_back(std::move(step)); }
    void frames(std::int64_t count) {
        then([count] { return Next{true, count}; });
    }

    // Done now, at the frame boundary where the command comes up; what takes frames is
    // left as steps.
    bool plan(const PlayCommand& c) {
        switch (c.kind) {
            case PlayCommand::Kind::Wait:
                frames(std::llround(c.seconds / run_.frameTime));
                return true;
            case PlayCommand::Kind::WaitFor:
                waitFor(c);
                return true;
            case PlayCommand::Kind::Click:
                return click(c.name);
            case PlayCommand::Kind::Drag:
                return drag(c.name, {c.dx, c.dy});
            case PlayCommand::Kind::Key:
                input_.hands().press(c.name);
                frames(1);
                then([this, key = c.name] {
                    input_.hands().release(key);
                    return Next{true, 1};
                });
                return true;
            case PlayCommand::Kind::Expect:
                updateLooksForReading();
                return expect(c.name, c.expected);
            case PlayCommand::Kind::Show:
                updateLooksForReading();
                for (const std::string& l : describeScreen(world_))
                    *run_.transcript << l << '\n';
                return true;
            case PlayCommand::Kind::Autopilot:
                input_.setAutopilot(c.name == "on");
                return true;
        }
        return true;
    }

    // What is read off the screen is what a phone would show now; with nothing drawing, the
    // running readouts (the race clock, the speed) are brought up to date for the reading.
    void updateLooksForReading() {
        if (!world_.system<RenderSystem>())
            bringLooksUpToDate(world_);
    }

    void waitFor(const PlayCommand& c) {
        const auto limit = std::llround(c.seconds / run_.frameTime);
        then([this, &c, limit, waited = std::int64_t{0}]() mutable {
            if (world_.find(c.name))
                return Next{};
            if (waited >= limit || world_.quitRequested())
                return Next{fail("waitfor " + c.name + ": not there after " +
                                 std::to_string(static_cast<int>(c.seconds)) + " s")};
            ++waited;
            return Next{true, 1, true};
        });
    }

    // The control a tap on the object reaches: itself or one it holds.
    PointerTarget* controlOf(SceneObject& o) { return o.getComponentInChildren<PointerTarget>(); }

    // Where a finger put on the object lands: on `expected` (nullptr: on nothing of the UI).
    bool aim(SceneObject& o, SceneObject* expected, Vec2& point) {
        const Vec2 screen = screenSize(world_);
        point = ui_layout::screenRect(o, screen).center();
        const ui_layout::PointerHit hit = ui_layout::pointerHit(world_, point, screen);
        if (hit.target == expected && (expected || !hit.onUI))
            return true;
        char at[64];
        std::snprintf(at, sizeof at, "(%.0f, %.0f)", static_cast<double>(point.x),
                      static_cast<double>(point.y));
        const std::string on =
            hit.target ? hit.target->name() : (hit.onUI ? "a panel" : std::string("nothing"));
        return fail(o.name() + ": a finger at " + at + " lands on " + on);
    }

    SceneObject* find(const std::string& verb, const std::string& name) {
        SceneObject* o = world_.find(name);
        if (!o)
            fail(verb + " " + name + ": no active object of that name");
        return o;
    }

    // The control under the finger is the object's own, and it takes pointers.
    bool aimAtControl(const std::string& verb, SceneObject& o, Vec2& point) {
        PointerTarget* control = controlOf(o);
        if (!control)
            return fail(verb + " " + o.name() + ": it is not a button or slider");
        if (!control->isInteractive())
            return fail(verb + " " + o.name() + ": it is not interactable");
        return aim(o, &control->sceneObject(), point);
    }

    // A finger comes down, moves `by` over some frames (or stays), and lifts: through the
    // input, so the UI's pointer routing sees it as it sees a player's.
    void finger(Vec2 from, Vec2 by) {
        ScriptedInput& hands = input_.hands();
        hands.touch(kFinger, from);
        frames(1);
        if (by.x != 0 || by.y != 0) {
            for (int k = 1; k <= kDragFrames; ++k) {
                then([&hands, at = from + by * (static_cast<float>(k) / kDragFrames)] {
                    hands.touch(kFinger, at);
                    return Next{true, 1};
                });
            }
        }
        then([&hands] {
            hands.lift(kFinger);
            return Next{true, 1};
        });
    }

    bool click(const std::string& name) {
        SceneObject* o = find("click", name);
        Vec2 point;
        if (!o || !aimAtControl("click", *o, point))
            return false;
        finger(point, {});
        return true;
    }

    // On a control it drags the control; elsewhere (the garage turntable) the finger must
    // land on nothing of the UI, so that the game gets it.
    bool drag(const std::string& name, Vec2 by) {
        SceneObject* o = find("drag", name);
        if (!o)
            return false;
        Vec2 point;
        const bool aimed =
            controlOf(*o) ? aimAtControl("drag", *o, point) : aim(*o, nullptr, point);
        if (!aimed)
            return false;
        finger(point, by);
        return true;
    }

    bool expect(const std::string& name, const std::string& text) {
        SceneObject* o = find("expect", name);
        if (!o)
            return false;
        const TextLabel* label = o->getComponent<TextLabel>();
        if (!label)
            label = captionOf(*o);
        if (!label)
            return fail("expect " + name + ": it shows no label");
        if (label->text() == text)
            return true;
        return fail("expect " + name + ": shows " + quote(label->text()) + ", expected " +
                    quote(text));
    }

    World& world_;
    ScriptedPlayerInput& input_;
    const ScriptedRun& run_;
    int line_ = 0;
    std::size_t next_ = 0;  // the next command
    std::deque<Step> steps_;
    std::int64_t framesLeft_ = 0;
    int exitCode_ = 1;
};

}  // namespace

struct ScriptedGame::Parts {
    explicit Parts(const ScriptedRun& r)
        : run(r), input(std::make_shared<ScriptedPlayerInput>(world)), runner(world, *input, run) {}
    ScriptedRun run;
    World world;
    std::shared_ptr<ScriptedPlayerInput> input;
    Runner runner;
};

ScriptedGame::ScriptedGame(const LevelSet& levels, const ScriptedRun& run)
    : parts_(std::make_unique<Parts>(run)) {
    World& world = parts_->world;
    world.seedRandom(run.seed);
    parts_->input->hands().setScreenSize(run.screen.width, run.screen.height);
    world.addSystem<Input>().setSource(parts_->input);
    // The scenes are built for the screen they are laid out on.
    Input::of(world)->readInput(world);
    world.addSystem<SaveSettingsOnQuit>();
    scene_physics::ensurePhysics(world);
    registerScenes(world, levels, {});
    world.loadSceneNow(0);
}

ScriptedGame::~ScriptedGame() = default;

bool ScriptedGame::advance() {
    if (ended_)
        return false;
    if (parts_->runner.advance())
        return true;
    ended_ = true;
    parts_->world.quit();
    return false;
}

bool ScriptedGame::waitsForOutsideWork() const {
    return !ended_ && parts_->world.nextFrameWaits(parts_->run.frameTime);
}

int ScriptedGame::exitCode() const {
    return parts_->runner.exitCode();
}

int runScriptedGame(const LevelSet& levels, const ScriptedRun& run) {
    ScriptedGame game(levels, run);
    while (game.advance()) {
    }
    return game.exitCode();
}

}  // namespace lapline
