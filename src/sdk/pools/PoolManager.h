#pragma once

#include "sdk/pools/PoolManagerBase.h"

namespace TovarnSDKSlim {

class PoolManager : public PoolManagerBase {};

}  // namespace TovarnSDKSlim
