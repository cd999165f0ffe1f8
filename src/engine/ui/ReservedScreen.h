#pragma once

#include <functional>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec.h"

namespace lapline {

class World;

// Screen space that something drawn over the game holds for a while (an ad banner): canvases
// that keep clear of it are laid out in what remains, so their controls stay in sight.
class ReservedScreen final : public EngineSystem {
public:
    // The world's reservation, added on first use.
    static ReservedScreen& of(World& world);

    // Pixels along the bottom edge of the screen held now.
    float bottom = 0;
    // Pixels along the bottom edge kept for what may come there, on a screen of that size:
    // kept before it comes, nothing laid out clear of it moves when it does. Empty: none.
    std::function<float(Vec2 screenSize)> keptBottom;

    // What canvases keep clear of: the larger of the two, never more than half the screen.
    float bottomFor(Vec2 screenSize) const;
};

}  // namespace lapline
