#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/Prefs.h"

// Every key of the settings store the game uses, with the default its readers name and who
// writes it. The store is the authority for every persistent value.
namespace lapline::stored {

enum class Type { Int, Float, String };

struct Key {
    std::string_view name;
    Type type;
    std::string_view defaultValue;  // empty for keys nobody reads
    std::string_view writtenBy;
    std::string_view meaning;
};

// Int keys that are read, with their default.
struct IntKey {
    const char* name;
    std::int32_t defaultValue;
};

inline std::int32_t read(IntKey key) {
    return prefs::getInt(key.name, key.defaultValue);
}
inline void write(IntKey key, std::int32_t value) {
    prefs::setInt(key.name, value);
}

// Float keys that are read, with their default.
struct FloatKey {
    const char* name;
    float defaultValue;
};

inline float read(FloatKey key) {
    return prefs::getFloat(key.name, key.defaultValue);
}
inline void write(FloatKey key, float value) {
    prefs::setFloat(key.name, value);
}

inline constexpr IntKey scores{"scores", 0};
inline constexpr IntKey SelectedCar{"SelectedCar", 0};
inline constexpr IntKey ControlSettings{"ControlSettings", 0};
inline constexpr IntKey CompletedLevels{"CompletedLevels", 0};
inline constexpr IntKey LevelComplete{"LevelComplete", 1};
inline constexpr IntKey lastloadedLevel{"lastloadedLevel", 0};
inline constexpr IntKey ConsentPopUp{"ConsentPopUp", 0};
inline constexpr IntKey RatePopUp{"RatePopUp", 10};
inline constexpr IntKey Initiilzed{"Initiilzed", 0};
inline constexpr IntKey lastAdLoaded_Quill{"lastAdLoaded_Quill", 0};
// Volumes, 0 ... 1.
inline constexpr FloatKey MusicVolume{"MusicVolume", 1};
inline constexpr FloatKey SoundEffectsVolume{"SoundEffectsVolume", 1};
// Coins of a rewarded video watched to its reward whose close has not paid them yet.
inline constexpr IntKey pendingReward{"pendingReward", 0};
// Written only.
inline constexpr char carPurchased[] = "carPurchased";
inline constexpr char last[] = "last";
inline constexpr char NUMOFLEVELPLAYED[] = "NUMOFLEVELPLAYED";
inline constexpr char RateURL[] = "RateURL";

// The purchase state of garage slot 1 ... 9: "purchaseState", "purchaseState2" ...
inline constexpr std::array<IntKey, 9> purchaseState{{{"purchaseState", 0},
                                                      {"purchaseState2", 0},
                                                      {"purchaseState3", 0},
                                                      {"purchaseState4", 0},
                                                      {"purchaseState5", 0},
                                                      {"purchaseState6", 0},
                                                      {"purchaseState7", 0},
                                                      {"purchaseState8", 0},
                                                      {"purchaseState9", 0}}};

// The whole table, for tools and documentation (`lapline prefs keys`).
const std::array<Key, 39>& table();

}  // namespace lapline::stored
