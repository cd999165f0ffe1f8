/*
 * Supplies Singleton with a component base whose creation hook does nothing.
 */
#pragma once

#include "engine/core/Component.h"

namespace TovarnSDKSlim {

template <class T>
class SingletonBase : public lapline::Component {
protected:
    SingletonBase() = default;
    void onCreate() override {}
};

}  // namespace TovarnSDKSlim
