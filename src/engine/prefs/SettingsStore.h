#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;

namespace lapline {

// The persistent settings store: int32, float and string values by key. A write is visible
// at once and persistent at the next save(); a save is one SQLite transaction, so a process
// killed at any moment leaves the file as of its last completed save. A file that cannot be
// read is moved aside (kept), an error is logged, and the store starts from defaults.
class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };

    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store, "settings.sqlite" in the persistent data folder.
    static SettingsStore& shared();
    // Closes the process-wide store (after saving nothing); the next shared() opens it
    // again from the persistent data folder.
    static void resetShared();

    // A key that holds another type reads as the default.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    std::optional<Value> get(std::string_view key) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();  // temporary values too

    // A temporary value: read like a stored one (it shadows the stored value of its key) but
    // never saved; writes and saves go to the stored value beneath it. It lasts until
    // cleared, or until the process ends, however it ends.
    void setTemporary(std::string_view key, Value value);
    void clearTemporary(std::string_view key);

    // Writes every change since the last save; false (and an error line) when it fails,
    // in which case the changes stay pending.
    bool save();
    bool hasUnsavedChanges() const { return deleteAll_ || !dirty_.empty(); }

    std::vector<Entry> entries() const;  // the stored values, sorted by key
    const std::filesystem::path& file() const { return file_; }

private:
    bool open();
    void load();
    void moveAside(std::string_view reason);
    void set(std::string_view key, Value value);
    const Value* find(std::string_view key) const;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    std::unordered_map<std::string, Value> temporary_;
    std::unordered_set<std::string> dirty_;
    bool deleteAll_ = false;
};

}  // namespace lapline
