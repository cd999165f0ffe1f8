/*
 * An empty component class that takes all its single-instance behaviour from Singleton.
 */
#pragma once

#include "sdk/singletons/Singleton.h"

namespace TovarnSDKSlim {

class Managers : public Singleton<Managers> {};

}  // namespace TovarnSDKSlim
