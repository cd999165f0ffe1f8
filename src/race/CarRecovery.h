#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace lapline {

// On every car: puts it back on the path when it fell off, flipped or got stuck (the recovery
// rule, RecoveryRule.h), and counts how often that happened. It follows whether the car
// overlaps the finish trigger, which the rule needs so a put-back never counts a lap.
class CarRecovery : public Component {
public:
    Ref<Transform> finishLine;  // the finish trigger, set in the scene
    float finishLineDepth = 2;  // its size along the path
    int putBacks = 0;

    void putBack();
    bool touchingLine() const { return touchingLine_; }

protected:
    void onTriggerEnter(const Contact& contact) override;
    void onTriggerExit(const Contact& contact) override;

private:
    bool touchingLine_ = false;
};

}  // namespace lapline
