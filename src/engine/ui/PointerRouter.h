#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerTarget.h"

namespace lapline {

class World;

// Hands each frame's touches to the UI before the game sees them. A finger that comes down on
// a control belongs to that control until it lifts (the control gets down, drag and up); one
// that comes down on a panel that blocks pointers belongs to the UI and reaches nothing. Both
// are marked Touch::onUI. The others are left to the game.
class PointerRouter final : public EngineSystem, public PointerHandler {
public:
    // The world's router, added on first use and handed the input's pointers.
    static PointerRouter& of(World& world);

    explicit PointerRouter(World& world) : world_(world) {}

    void handlePointers(std::vector<Touch>& touches, Vec2 screenSize) override;
    // Takes over the pointers of an input added after the router.
    void readInput(World&) override { attach(); }

    // How many fingers the UI holds now.
    size_t heldFingers() const { return holds_.size(); }

private:
    struct Hold {
        int fingerId;
        Ref<PointerTarget> target;  // absent: a panel holds it, or its control went away
    };

    void attach();
    PointerEvent event(const Touch& touch, const PointerTarget& target, Vec2 screenSize) const;
    void release(Hold& hold, const Touch* touch, bool cancelled, Vec2 screenSize);

    World& world_;
    std::vector<Hold> holds_;
};

}  // namespace lapline
