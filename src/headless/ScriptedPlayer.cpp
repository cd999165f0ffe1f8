#include "headless/ScriptedPlayer.h"

#include <cmath>
#include <cstdio>

#include "autopilot/Autopilot.h"
#include "engine/core/Quote.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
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
    const auto keys = frame.keysHeld;
    autopilot_->fill(frame);
    frame.keysHeld.insert(keys.begin(), keys.end());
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

class Runner {
public:
    Runner(World& world, ScriptedPlayerInput& input, const ScriptedRun& run)
        : world_(world), input_(input), run_(run) {}

    int execute() {
        for (const PlayCommand& c : *run_.commands) {
            *run_.transcript << "> " << c.text << '\n';
            line_ = c.line;
            if (!step(c))
                return 1;
        }
        run_.transcript->flush();
        return 0;
    }

private:
    bool fail(const std::string& message) {
        run_.transcript->flush();
        *run_.errors << run_.scriptName << ":" << line_ << ": " << message << '\n';
        return false;
    }
    void frames(std::int64_t count) {
        for (std::int64_t k = 0; k < count && !world_.quitRequested(); ++k)
            world_.runFrame(run_.frameTime);
    }

    bool step(const PlayCommand& c) {
        switch (c.kind) {
            case PlayCommand::Kind::Wait:
                frames(std::llround(c.seconds / run_.frameTime));
                return true;
            case PlayCommand::Kind::WaitFor:
                return waitFor(c);
            case PlayCommand::Kind::Click:
                return click(c.name);
            case PlayCommand::Kind::Drag:
                return drag(c.name, {c.dx, c.dy});
            case PlayCommand::Kind::Key:
                input_.hands().press(c.name);
                frames(1);
                input_.hands().release(c.name);
                frames(1);
                return true;
            case PlayCommand::Kind::Expect:
                return expect(c.name, c.expected);
            case PlayCommand::Kind::Show:
                for (const std::string& l : describeScreen(world_))
                    *run_.transcript << l << '\n';
                return true;
            case PlayCommand::Kind::Autopilot:
                input_.setAutopilot(c.name == "on");
                return true;
        }
        return true;
    }

    bool waitFor(const PlayCommand& c) {
        const auto limit = std::llround(c.seconds / run_.frameTime);
        for (std::int64_t k = 0; !world_.find(c.name); ++k) {
            if (k >= limit || world_.quitRequested())
                return fail("waitfor " + c.name + ": not there after " +
                            std::to_string(static_cast<int>(c.seconds)) + " s");
            frames(1);
        }
        return true;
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
                hands.touch(kFinger, from + by * (static_cast<float>(k) / kDragFrames));
                frames(1);
            }
        }
        hands.lift(kFinger);
        frames(1);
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
};

}  // namespace

int runScript(World& world, ScriptedPlayerInput& input, const ScriptedRun& run) {
    return Runner(world, input, run).execute();
}

int runScriptedGame(const LevelSet& levels, const ScriptedRun& run) {
    World world;
    world.seedRandom(run.seed);
    auto input = std::make_shared<ScriptedPlayerInput>(world);
    input->hands().setScreenSize(run.screen.width, run.screen.height);
    world.addSystem<Input>().setSource(input);
    // The scenes are built for the screen they are laid out on.
    Input::of(world)->readInput(world);
    world.addSystem<SaveSettingsOnQuit>();
    scene_physics::ensurePhysics(world);
    registerScenes(world, levels, {});
    world.loadSceneNow(0);
    const int code = runScript(world, *input, run);
    world.quit();
    return code;
}

}  // namespace lapline
