#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/prefs/SettingsStore.h"

namespace lapline {

// The game's way to the process-wide settings store.
namespace prefs {
inline std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) {
    return SettingsStore::shared().getInt(key, defaultValue);
}
inline float getFloat(std::string_view key, float defaultValue = 0.0f) {
    return SettingsStore::shared().getFloat(key, defaultValue);
}
inline std::string getString(std::string_view key, std::string_view defaultValue = "") {
    return SettingsStore::shared().getString(key, defaultValue);
}
inline void setInt(std::string_view key, std::int32_t v) {
    SettingsStore::shared().setInt(key, v);
}
inline void setFloat(std::string_view key, float v) {
    SettingsStore::shared().setFloat(key, v);
}
inline void setString(std::string_view key, std::string_view v) {
    SettingsStore::shared().setString(key, v);
}
inline bool hasKey(std::string_view key) {
    return SettingsStore::shared().hasKey(key);
}
inline void deleteKey(std::string_view key) {
    SettingsStore::shared().deleteKey(key);
}
inline void deleteAll() {
    SettingsStore::shared().deleteAll();
}
inline bool save() {
    return SettingsStore::shared().save();
}
}  // namespace prefs

// Saves the process-wide store when the application quits.
class SaveSettingsOnQuit final : public EngineSystem {
public:
    void appQuitting(World&) override { prefs::save(); }
};

}  // namespace lapline
