#include "frontend/PlayerPref.h"

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/InvariantNumbers.h"

namespace lapline {

void PlayerPref::SetPlayerPref() {
    const auto& s = playerPrefSetting;
    auto refuse = [&s](const char* kind) {
        log::warning("PlayerPref: \"" + s.playerPref_Value + "\" is not " + kind + "; \"" +
                     s.playerPref_Tag + "\" is left as it is");
    };
    // Read as the maker's runtime reads them: white space around is fine, "1e-50" is 0.
    switch (s.dataType) {
        case DataType::int_:
            if (const auto v = invariant::parseInt32(s.playerPref_Value))
                prefs::setInt(s.playerPref_Tag, v.value);
            else
                refuse("a whole number in the int32 range");
            break;
        case DataType::float_:
            if (const auto v = invariant::parseSingle(s.playerPref_Value))
                prefs::setFloat(s.playerPref_Tag, v.value);
            else
                refuse("a decimal number in the float range");
            break;
        case DataType::string_:
            prefs::setString(s.playerPref_Tag, s.playerPref_Value);
            break;
        case DataType::None:
            break;
    }
}

}  // namespace lapline
