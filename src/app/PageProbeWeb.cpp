#include <emscripten.h>

#include <cstdio>

#include "app/PageProbe.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiLayout.h"

namespace lapline::app::page_probe {

namespace {
World* watched = nullptr;
double frames = 0;
}  // namespace

void frameRan(World& world) {
    watched = &world;
    if (++frames == 1)
        EM_ASM({ Module.firstFrameAt = performance.now(); });
}

void ended() {
    watched = nullptr;
}

void scriptEnded(int exitCode) {
    EM_ASM(
        {
            if (Module.onScriptEnded)
                Module.onScriptEnded($0);
        },
        exitCode);
}

}  // namespace lapline::app::page_probe

using namespace lapline;

extern "C" {

EMSCRIPTEN_KEEPALIVE double lapline_frames() {
    return app::page_probe::frames;
}

// The middle of the named active object as "X Y WIDTH HEIGHT": the point in the game's pixels
// from the top left, then the screen's size; "" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* lapline_control(const char* name) {
    static char answer[96];
    answer[0] = '\0';
    World* world = app::page_probe::watched;
    const Input* input = world ? Input::of(*world) : nullptr;
    SceneObject* o = input ? world->find(name) : nullptr;
    if (!o)
        return answer;
    const Vec2 screen{static_cast<float>(input->screenWidth()),
                      static_cast<float>(input->screenHeight())};
    const Vec2 at = ui_layout::screenRect(*o, screen).center();
    std::snprintf(answer, sizeof answer, "%.1f %.1f %.0f %.0f", static_cast<double>(at.x),
                  static_cast<double>(screen.y - at.y), static_cast<double>(screen.x),
                  static_cast<double>(screen.y));
    return answer;
}
}
