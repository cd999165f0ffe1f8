#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace lapline {

// The ads facade as far as the native-ad panels need it: its presence. A stand-in until the
// mediation work brings the whole facade in its place.
class AdsManager : public Component {
public:
    // The facade reachable from every scene; absent until an ads object is created, and
    // absent again when its object is destroyed.
    static inline Ref<AdsManager> instance;

protected:
    void onCreate() override {
        if (!instance)
            instance = this;
    }
};

}  // namespace lapline
