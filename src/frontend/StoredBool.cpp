#include "frontend/StoredBool.h"

#include "engine/prefs/Prefs.h"

namespace TovarnSDKSlim {

bool StoredBool::GetBool(std::string_view key, bool i_Default) {
    if (!lapline::prefs::hasKey(key))
        return i_Default;
    return lapline::prefs::getInt(key, 0) == 1;
}

void StoredBool::SetBool(std::string_view key, bool state) {
    lapline::prefs::setInt(key, state ? 1 : 0);
}

}  // namespace TovarnSDKSlim
