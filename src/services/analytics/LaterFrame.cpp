#include "services/analytics/LaterFrame.h"

#include <cstdint>
#include <memory>

#include "engine/core/World.h"

namespace lapline::services {

namespace {

// Posted work runs in the frame being run when it was posted early enough, so it re-posts
// itself until the frame count has moved on.
void postWhenLater(World& world, std::int64_t postedInFrame,
                   std::shared_ptr<std::function<void()>> work) {
    world.postToMainThread([&world, postedInFrame, work] {
        if (world.time().frameCount > postedInFrame)
            (*work)();
        else
            postWhenLater(world, postedInFrame, work);
    });
}

}  // namespace

bool runOnLaterFrame(std::function<void()> work) {
    World* world = World::currentOrNull();
    if (!world)
        return false;
    postWhenLater(*world, static_cast<std::int64_t>(world->time().frameCount),
                  std::make_shared<std::function<void()>>(std::move(work)));
    return true;
}

}  // namespace lapline::services
