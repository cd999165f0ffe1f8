#include "sdk/pools/ePoolType.h"

namespace TovarnSDKSlim {

std::string toString(ePoolType i_Type) {
    switch (i_Type) {
        case ePoolType::CoinUI:
            return "CoinUI";
        case ePoolType::Bulb:
            return "Bulb";
    }
    return std::to_string(static_cast<std::int32_t>(i_Type));
}

}  // namespace TovarnSDKSlim
