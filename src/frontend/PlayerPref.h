#pragma once

#include <string>

#include "engine/core/Component.h"

namespace lapline {

enum class DataType { None = 0, int_ = 1, float_ = 2, string_ = 3 };

struct PlayerPrefSetting {
    std::string playerPref_Tag;    // the key
    std::string playerPref_Value;  // the value as text
    DataType dataType = DataType::None;
};

// Writes one entry configured in the scene into the settings store.
class PlayerPref : public Component {
public:
    PlayerPrefSetting playerPrefSetting;

    // Stores the value as its type (no save). A value that does not parse as that type
    // stores nothing and writes a warning.
    void SetPlayerPref();
};

}  // namespace lapline
