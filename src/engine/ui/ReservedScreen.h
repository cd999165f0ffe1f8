#pragma once

#include "engine/core/EngineSystem.h"

namespace lapline {

class World;

// Screen space that something drawn over the game holds for a while (an ad banner): canvases
// that keep clear of it are laid out in what remains, so their controls stay in sight.
class ReservedScreen final : public EngineSystem {
public:
    // The world's reservation, added on first use.
    static ReservedScreen& of(World& world);
    // Pixels along the bottom edge of the screen.
    float bottom = 0;
};

}  // namespace lapline
