#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "race/AICarController.h"
#include "race/Communicator.h"

namespace lapline {

// The live order of the cars, fixed one neighbouring pair per physics step, and the
// player's live and final position texts.
class PositionManager : public Component {
public:
    static const std::array<const char*, 11> kOrdinals;

    std::vector<Ref<SceneObject>> cars;  // index 0 = leader
    std::shared_ptr<Communicator> stats;
    Ref<SceneObject> temp;
    std::int32_t i = 0;

    std::string GetPlayerPositionNow() const;
    std::string GetPlayerPosition();
    // One comparison and at most one swap.
    void standingsStep();

protected:
    void onFirstFrame() override;
    void onPhysicsStep() override;

private:
    std::int32_t progressOf(const Ref<SceneObject>& car);

    // Each car's follower, looked up again only once it is gone.
    std::vector<std::pair<const SceneObject*, Ref<AICarController>>> followers_;
};

}  // namespace lapline
