/*
 * Routes touches to UI controls through a list of holds, one per finger the UI owns.
 * handlePointers first drops holds whose finger vanished or began anew, then walks the touches: a
 * Began is hit-tested and may add a hold, while later phases go to the held target without another
 * hit test. PointerRouter::of installs the router as the input's handler.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/UiLayout.h"

namespace lapline {

PointerRouter& PointerRouter::of(World& world) {
    PointerRouter* router = world.system<PointerRouter>();
    if (!router)
        router = &world.addSystem<PointerRouter>(world);
    // Repeated on every call, as the world may have had no input when the router was added.
    router->attach();
    return *router;
}

void PointerRouter::attach() {
    Input* input = Input::of(world_);
    if (input && input->pointerHandler() != this)
        input->setPointerHandler(this);
}

PointerEvent PointerRouter::event(const Touch& touch, const PointerTarget& target,
                                  Vec2 screenSize) const {
    return {touch.fingerId, touch.position,
            ui_layout::screenRect(target.sceneObject(), screenSize)};
}

void PointerRouter::release(Hold& hold, const Touch* touch, bool cancelled, Vec2 screenSize) {
    PointerTarget* target = hold.target.get();
    // Emptied before the callback, so one hold gives at most one pointerUp; a second release
    // returns early.
    hold.target = nullptr;
    if (!target)
        return;
    // A finger lost without its end is released where the target is not: no click.
    const PointerEvent e = touch ? event(*touch, *target, screenSize)
                                 : PointerEvent{hold.fingerId, {-1e9f, -1e9f}, {}};
    target->pointerUp(e, cancelled || !touch);
}

void PointerRouter::handlePointers(std::vector<Touch>& touches, Vec2 screenSize) {
    // Fingers the source dropped without an end, or reused for a new touch, are let go.
    std::erase_if(holds_, [&](Hold& hold) {
        const auto it = std::find_if(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == hold.fingerId; });
        // A Began on a held id is a new touch, so the old hold must go first or the finger would
        // have two.
        if (it != touches.end() && it->phase != TouchPhase::Began)
            return false;
        release(hold, nullptr, true, screenSize);
        return true;
    });

    for (Touch& touch : touches) {
        auto hold = std::find_if(holds_.begin(), holds_.end(),
                                 [&](const Hold& h) { return h.fingerId == touch.fingerId; });
        if (touch.phase == TouchPhase::Began) {
            const ui_layout::PointerHit hit =
                ui_layout::pointerHit(world_, touch.position, screenSize);
            if (!hit.onUI)
                continue;
            touch.onUI = true;
            auto* target = hit.target ? hit.target->getComponent<PointerTarget>() : nullptr;
            // Stored even when the target is null: the entry is what keeps later phases of this
            // finger marked onUI.
            holds_.push_back({touch.fingerId, Ref<PointerTarget>(target)});
            if (target)
                target->pointerDown(event(touch, *target, screenSize));
            continue;
        }
        if (hold == holds_.end())
            continue;
        touch.onUI = true;
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Cancelled) {
            release(*hold, &touch, touch.phase == TouchPhase::Cancelled, screenSize);
            // Erasing invalidates `hold`, so nothing after this may use it.
            holds_.erase(hold);
            continue;
        }
        PointerTarget* target = hold->target.get();
        if (target && target->isInteractive()) {
            target->pointerDrag(event(touch, *target, screenSize));
        } else if (target) {
            // The control stopped taking pointers; the finger stays the UI's till it lifts.
            release(*hold, &touch, true, screenSize);
        }
    }
}

}  // namespace lapline
