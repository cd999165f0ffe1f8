#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "engine/prefs/SqliteFile.h"

namespace lapline {

// The persistent settings store: int32, float and string values by key. A write is visible
// at once and persistent at the next save(); a save is one SQLite transaction, so a process
// killed at any moment leaves the file as of its last completed save.
//
// Opening never loses what is on disk: only a file that is really damaged (not a database, or
// failing its integrity check, or with a side file SQLite would open that is not a regular file)
// is moved aside, once, and the store starts from defaults; a file of a newer SQLite format is
// left as it is, unsaved. A
// store locked by another process is waited for up to lockWait; one that stays locked, a full
// disk or a read-only file or folder leave the store readable (when the file can be read) but
// unsaved, said once in the log. A stored value that no valid write makes (a whole number past
// the 32-bit range, a value of the wrong kind) reads as the default, with a warning.
//
// Several processes may share the file: a save writes only the keys this process changed, and a
// key with a merge rule that another process changed since this one read it is merged instead
// of overwritten (coins added, unlocks kept at the highest).
class SettingsStore {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct Entry {
        std::string key;
        Value value;
    };
    // How a save treats an int key whose stored value changed since this process read it.
    enum class Merge {
        Replace,  // this process's value wins
        Add,      // stored value + this process's change, within the int32 range
        Max,      // the higher of the stored value and this process's
    };
    static constexpr std::chrono::milliseconds kLockWait{5000};

    // The stored values as a transaction sees them: what the file holds, with this process's
    // changes already written.
    class Stored {
    public:
        std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;

    private:
        friend class SettingsStore;
        explicit Stored(const std::unordered_map<std::string, Value>& values) : values_(values) {}
        const std::unordered_map<std::string, Value>& values_;
    };
    // The values a transaction writes, or nothing to refuse.
    using Decision = std::optional<std::vector<Entry>>;
    enum class Outcome {
        Written,  // the decision's values are stored, with every change before them
        Refused,  // the decision wrote nothing; the changes before it are stored
        Failed,   // nothing was written; problem() says why
    };

    explicit SettingsStore(std::filesystem::path file,
                           std::chrono::milliseconds lockWait = kLockWait);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The process-wide store, "settings.sqlite" in the persistent data folder, with the merge
    // rules of the game's keys.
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
    void deleteAll();

    void setMerge(std::string key, Merge merge);
    // A value for this process only: reads return it until it is cleared, saves never write it
    // and writes of the key go to the stored value underneath.
    void setTransient(std::string_view key, Value value);
    void clearTransient(std::string_view key);

    // Writes every change since the last save; false when it fails, in which case the changes
    // stay pending and problem() says why (logged once, not at every failing save).
    bool save();
    // A save that goes on, in the same transaction, to write what `decide` makes of the values
    // stored at that moment (another process's saves included): changes that must hold
    // together, read and written with no other process in between. `decide` may run more than
    // once (a lock waited for); it must only look.
    Outcome saveWith(const std::function<Decision(const Stored&)>& decide);
    bool hasUnsavedChanges() const { return deleteAll_ || !dirty_.empty(); }
    // The keys changed since the last good save, sorted.
    std::vector<std::string> unsavedKeys() const;
    // False when no save can succeed this session (locked, full disk, read-only, damaged).
    bool canSave() const { return static_cast<bool>(db_) && writable_; }
    // Why saving fails; empty after a good save or while nothing has failed.
    const std::string& problem() const { return problem_; }

    std::vector<Entry> entries() const;  // sorted by key
    const std::filesystem::path& file() const { return file_; }

private:
    using Values = std::unordered_map<std::string, Value>;
    struct Attempt {
        sqlite::Failure failure = sqlite::Failure::None;
        std::string message;
    };

    void open();
    Attempt tryOpen(sqlite::Connection::Mode mode);
    // What went wrong, or nothing once the file is out of the way.
    std::optional<std::string> moveAside(const std::string& reason);
    void runWithoutSaving(const std::string& reason);
    void reportProblem(std::string message);
    Outcome commit(const std::function<Decision(const Stored&)>* decide);
    bool writeChanges(Values& fresh, Attempt& failure);
    bool writeEntries(const std::vector<Entry>& entries, Attempt& failure);
    Value merged(const std::string& key, const Value& mine,
                 const std::optional<Value>& stored) const;
    const Value* find(std::string_view key) const;
    void set(std::string_view key, Value value);

    std::filesystem::path file_;
    std::chrono::milliseconds lockWait_;
    sqlite::Connection db_;
    bool writable_ = false;
    std::string problem_;
    Values values_;
    Values stored_;  // as this process last read them from the file
    std::unordered_set<std::string> dirty_;
    bool deleteAll_ = false;
    std::unordered_map<std::string, Merge> merges_;
    Values transient_;
};

}  // namespace lapline
