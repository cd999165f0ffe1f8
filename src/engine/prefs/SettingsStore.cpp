#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/PersistentStorage.h"
#include "engine/core/Quote.h"
#include "engine/files/Folders.h"
#include "engine/files/RegularFile.h"
#include "engine/prefs/StoredKeyMerges.h"

namespace lapline {

namespace fs = std::filesystem;
using sqlite::Connection;
using sqlite::Failure;
using sqlite::Statement;

namespace {

enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

constexpr auto kRetryPause = std::chrono::milliseconds(50);

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

std::int32_t saturated(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The check reports damage as result rows, not as an error: anything but "ok" fails.
int quickCheck(const Connection& db, std::string& error) {
    std::string result;
    auto firstRow = [](void* out, int columns, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && columns > 0)
            text = values[0] ? values[0] : "";
        return 0;
    };
    const int rc = db.exec("PRAGMA quick_check", error, firstRow, &result);
    if (rc != SQLITE_OK || result == "ok")
        return rc;
    error = "fails its integrity check: " + result;
    return SQLITE_CORRUPT;
}

// The value of one row, or nothing when the row holds what no write of this store makes; that
// reads as the default, with a warning when asked.
std::optional<SettingsStore::Value> rowValue(sqlite3_stmt* s, const std::string& key,
                                             const fs::path& file, bool warn) {
    const int column = sqlite3_column_type(s, 2);
    auto refuse = [&](const std::string& what) -> std::optional<SettingsStore::Value> {
        if (warn) {
            log::warning("Settings store " + file.string() + ": " + quote(key) + " " + what +
                         "; it reads as the default");
        }
        return std::nullopt;
    };
    switch (sqlite3_column_int(s, 1)) {
        case kInt: {
            if (column != SQLITE_INTEGER)
                return refuse("is not a whole number");
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return refuse("holds " + std::to_string(v) + ", outside the 32-bit range");
            return static_cast<std::int32_t>(v);
        }
        case kFloat: {
            if (column == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
                if (text && std::string_view(text) == "NaN")
                    return std::nanf("");  // the one float SQLite stores as text
                return refuse("is not a number");
            }
            if (column != SQLITE_FLOAT && column != SQLITE_INTEGER)
                return refuse("is not a number");
            const double d = sqlite3_column_double(s, 2);
            if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
                return refuse("holds " + std::to_string(d) + ", outside the float range");
            return static_cast<float>(d);
        }
        case kString: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 2)));
        }
        default:
            return std::nullopt;  // a type from a newer version: ignore it
    }
}

// Every row of the table. A read-only file without the table reads as empty.
int readAll(const Connection& db, const fs::path& file, bool warn,
            std::unordered_map<std::string, SettingsStore::Value>& into, std::string& error) {
    into.clear();
    Statement select(db, "SELECT key, type, value FROM settings");
    if (!select) {
        error = db.lastMessage();
        return select.prepareCode() == SQLITE_ERROR ? SQLITE_OK : select.prepareCode();
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!key)
            continue;
        if (auto value = rowValue(select.get(), key, file, warn))
            into[key] = std::move(*value);
    }
    if (rc != SQLITE_DONE) {
        error = db.lastMessage();
        into.clear();
        return rc;
    }
    return SQLITE_OK;
}

std::optional<SettingsStore::Value> readOne(const Connection& db, const fs::path& file,
                                            const std::string& key) {
    Statement select(db, "SELECT key, type, value FROM settings WHERE key = ?");
    if (!select)
        return std::nullopt;
    sqlite3_bind_text(select.get(), 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (sqlite3_step(select.get()) != SQLITE_ROW)
        return std::nullopt;
    return rowValue(select.get(), key, file, false);
}

void bindValue(sqlite3_stmt* s, const SettingsStore::Value& v) {
    sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        sqlite3_bind_int(s, 3, *i);
    } else if (const auto* f = std::get_if<float>(&v)) {
        // SQLite turns a NaN into NULL, which the table refuses.
        if (std::isnan(*f)) {
            sqlite3_bind_text(s, 3, "NaN", 3, SQLITE_STATIC);
        } else {
            sqlite3_bind_double(s, 3, *f);
        }
    } else {
        const auto& str = std::get<std::string>(v);
        sqlite3_bind_text(s, 3, str.c_str(), static_cast<int>(str.size()), SQLITE_STATIC);
    }
}

constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)";

// Runs a statement on one key, with the key's value bound where the statement writes one
// (SQLite reads both in place, so they must outlive the step).
int stepKey(sqlite3_stmt* s, const std::string& key, const SettingsStore::Value* value) {
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value)
        bindValue(s, *value);
    return sqlite3_step(s);
}

// A key that holds nothing or another type reads as the default.
std::int32_t intOr(const SettingsStore::Value* v, std::int32_t defaultValue) {
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

constexpr std::array<const char*, 3> kSideFiles{"-journal", "-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const char* suffix) {
    fs::path side = file;
    side += suffix;
    return side;
}

bool isThere(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// SQLite opens the journal and WAL files beside the store by itself, following links, and
// blocks for good on a FIFO there (every command, `prefs list` too).
std::optional<std::string> oddSideFile(const fs::path& file) {
    for (const char* suffix : kSideFiles) {
        std::error_code ec;
        const auto status = fs::symlink_status(withSuffix(file, suffix), ec);
        if (fs::exists(status) && !fs::is_regular_file(status))
            return std::string("its ") + suffix + " file is not a regular file";
    }
    return std::nullopt;
}

// A database of a file format newer than this SQLite reads (its header's read version past
// 2): SQLite calls it "not a database", but it is the player's progress, kept for the newer
// program that wrote it.
std::optional<int> newerFormat(const fs::path& file) {
    std::string error;
    const auto header = readRegularFileStart(file, 100, error);
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    if (!header || header->size() < 20 || header->compare(0, kMagic.size(), kMagic) != 0)
        return std::nullopt;
    const auto readVersion = static_cast<unsigned char>((*header)[19]);
    return readVersion > 2 ? std::optional<int>(readVersion) : std::nullopt;
}

std::string failureText(Failure failure, const std::string& message) {
    switch (failure) {
        case Failure::Locked:
            return "is locked by another process";
        case Failure::Damaged:
            return "is damaged (" + message + ")";
        default:
            return "cannot be written (" + message + ")";
    }
}

}  // namespace

SettingsStore::SettingsStore(fs::path file, std::chrono::milliseconds lockWait)
    : file_(std::move(file)), lockWait_(lockWait) {
    open();
}

SettingsStore::~SettingsStore() = default;

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_unique<SettingsStore>(folders::persistentData() / "settings.sqlite");
        addStoredKeyMerges(*slot);
    }
    return *slot;
}

void SettingsStore::resetShared() {
    sharedSlot().reset();
}

void SettingsStore::open() {
    std::error_code ec;
    if (file_.has_parent_path())
        fs::create_directories(file_.parent_path(), ec);
    const auto status = fs::status(file_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return runWithoutSaving("is not a regular file");
    if (fs::is_regular_file(status) && fs::file_size(file_, ec) == 0 && !ec) {
        log::warning("Settings store " + file_.string() +
                     " is an empty file (0 bytes); starting from defaults");
    }
    if (const auto side = oddSideFile(file_)) {
        if (const auto failed = moveAside(*side))
            return runWithoutSaving(*failed);
    }

    Attempt attempt = tryOpen(Connection::Mode::ReadWrite);
    if (attempt.failure == Failure::Damaged) {
        if (const auto version = newerFormat(file_)) {
            return runWithoutSaving("is of a newer SQLite file format (read version " +
                                    std::to_string(*version) +
                                    ") than this program reads; it is left as it is");
        }
        if (const auto failed = moveAside(attempt.message))
            return runWithoutSaving(*failed);
        attempt = tryOpen(Connection::Mode::ReadWrite);
    }
    if (attempt.failure == Failure::None) {
        writable_ = true;
        return;
    }
    const std::string reason = attempt.failure == Failure::Locked
                                   ? "is locked by another process"
                                   : failureText(attempt.failure, attempt.message);
    // Nothing is written from here on; what the file holds is still the player's progress.
    if (attempt.failure != Failure::Locked && fs::is_regular_file(file_, ec)) {
        if (tryOpen(Connection::Mode::ReadOnly).failure != Failure::None)
            tryOpen(Connection::Mode::Immutable);
    }
    runWithoutSaving(reason);
}

SettingsStore::Attempt SettingsStore::tryOpen(Connection::Mode mode) {
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    for (;;) {
        Attempt attempt;
        int rc = SQLITE_OK;
        Connection db = Connection::open(file_, mode, lockWait_, rc);
        Values rows;
        std::string error = db ? std::string() : std::string(sqlite3_errstr(rc));
        if (db && mode == Connection::Mode::ReadWrite) {
            // WAL with NORMAL sync: a commit survives a killed process; only power loss can
            // drop the newest commits, never corrupt the file.
            for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                                    "CREATE TABLE IF NOT EXISTS settings ("
                                    " key TEXT PRIMARY KEY NOT NULL,"
                                    " type INTEGER NOT NULL,"
                                    " value NOT NULL)"}) {
                if ((rc = db.exec(sql, error)) != SQLITE_OK)
                    break;
            }
        }
        if (db && rc == SQLITE_OK)
            rc = quickCheck(db, error);
        if (db && rc == SQLITE_OK)
            rc = readAll(db, file_, true, rows, error);
        attempt.failure = sqlite::classify(rc);
        attempt.message = error;
        if (attempt.failure == Failure::Locked && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }
        if (attempt.failure == Failure::None) {
            db_ = std::move(db);
            values_ = rows;
            stored_ = std::move(rows);
        }
        return attempt;
    }
}

std::optional<std::string> SettingsStore::moveAside(const std::string& reason) {
    db_ = Connection();
    fs::path aside = file_;
    aside += ".unreadable-" + timestamp();
    std::error_code ec;
    for (int n = 1; isThere(aside); ++n) {
        aside = file_;
        aside += ".unreadable-" + timestamp() + "-" + std::to_string(n);
    }
    if (isThere(file_)) {
        fs::rename(file_, aside, ec);
        if (ec)
            return "is damaged (" + reason + ") and could not be moved aside (" + ec.message() +
                   ")";
    }
    // The journals belong to the damaged file: they go with it, or go.
    for (const char* suffix : kSideFiles) {
        const fs::path side = withSuffix(file_, suffix);
        if (!isThere(side))
            continue;
        fs::rename(side, withSuffix(aside, suffix), ec);
        if (ec && !fs::remove(side, ec)) {
            return "was moved aside to " + aside.filename().string() + ", but its " + suffix +
                   " file could not be (" + ec.message() + ")";
        }
    }
    log::error("Settings store " + file_.string() + " is damaged (" + reason +
               "); moved aside to " + aside.filename().string() + "; starting from defaults");
    return std::nullopt;
}

void SettingsStore::runWithoutSaving(const std::string& reason) {
    writable_ = false;
    reportProblem("Settings store " + file_.string() + " " + reason + "; progress cannot be saved");
}

void SettingsStore::reportProblem(std::string message) {
    if (message != problem_)
        log::error(message);
    problem_ = std::move(message);
}

std::optional<SettingsStore::Value> SettingsStore::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? std::optional<Value>(*v) : std::nullopt;
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const std::string k(key);
    if (auto it = transient_.find(k); it != transient_.end())
        return &it->second;
    auto it = values_.find(k);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return intOr(find(key), defaultValue);
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

void SettingsStore::set(std::string_view key, Value value) {
    std::string k(key);
    values_[k] = std::move(value);
    dirty_.insert(std::move(k));
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}
void SettingsStore::setFloat(std::string_view key, float value) {
    set(key, value);
}
void SettingsStore::setString(std::string_view key, std::string_view value) {
    set(key, std::string(value));
}

bool SettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::deleteKey(std::string_view key) {
    std::string k(key);
    if (values_.erase(k) > 0)
        dirty_.insert(std::move(k));
}

void SettingsStore::deleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAll_ = true;
}

void SettingsStore::setMerge(std::string key, Merge merge) {
    merges_[std::move(key)] = merge;
}

void SettingsStore::setTransient(std::string_view key, Value value) {
    transient_[std::string(key)] = std::move(value);
}

void SettingsStore::clearTransient(std::string_view key) {
    transient_.erase(std::string(key));
}

SettingsStore::Value SettingsStore::merged(const std::string& key, const Value& mine,
                                           const std::optional<Value>& stored) const {
    const auto rule = merges_.find(key);
    if (rule == merges_.end() || rule->second == Merge::Replace)
        return mine;
    const auto read = stored_.find(key);
    const std::optional<Value> base =
        read == stored_.end() ? std::nullopt : std::optional<Value>(read->second);
    if (stored == base)
        return mine;  // nobody else changed it
    const auto* m = std::get_if<std::int32_t>(&mine);
    const auto* s = stored ? std::get_if<std::int32_t>(&*stored) : nullptr;
    if (!m || (stored && !s))
        return mine;
    const std::int32_t theirs = s ? *s : 0;
    if (rule->second == Merge::Max)
        return std::max(theirs, *m);
    const auto* b = base ? std::get_if<std::int32_t>(&*base) : nullptr;
    const std::int64_t change = static_cast<std::int64_t>(*m) - (b ? *b : 0);
    return saturated(theirs + change);
}

bool SettingsStore::writeChanges(Values& fresh, Attempt& failure) {
    std::string error;
    auto fail = [&](int rc) {
        failure.failure = sqlite::classify(rc);
        failure.message = error.empty() ? sqlite3_errstr(rc) : error;
        return false;
    };
    int rc = SQLITE_OK;
    if (deleteAll_ && (rc = db_.exec("DELETE FROM settings", error)) != SQLITE_OK)
        return fail(rc);
    Statement upsert(db_, kUpsert);
    Statement remove(db_, "DELETE FROM settings WHERE key = ?");
    if (!upsert || !remove)
        return fail(upsert ? remove.prepareCode() : upsert.prepareCode());
    for (const std::string& key : dirty_) {
        const auto it = values_.find(key);
        if (it == values_.end()) {
            rc = stepKey(remove.get(), key, nullptr);
        } else {
            const Value value =
                deleteAll_ ? it->second : merged(key, it->second, readOne(db_, file_, key));
            rc = stepKey(upsert.get(), key, &value);
        }
        if (rc != SQLITE_DONE) {
            error = db_.lastMessage();
            return fail(rc);
        }
    }
    // What the file holds now, changes of other processes included, becomes what reads see.
    if ((rc = readAll(db_, file_, false, fresh, error)) != SQLITE_OK)
        return fail(rc);
    return true;
}

bool SettingsStore::writeEntries(const std::vector<Entry>& entries, Attempt& failure) {
    Statement upsert(db_, kUpsert);
    int rc = upsert ? SQLITE_OK : upsert.prepareCode();
    for (const Entry& entry : entries) {
        if (rc != SQLITE_OK)
            break;
        rc = stepKey(upsert.get(), entry.key, &entry.value);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK)
        return true;
    failure.failure = sqlite::classify(rc);
    failure.message = db_.lastMessage();
    return false;
}

std::int32_t SettingsStore::Stored::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto it = values_.find(std::string(key));
    return intOr(it == values_.end() ? nullptr : &it->second, defaultValue);
}

bool SettingsStore::save() {
    if (!hasUnsavedChanges())
        return true;
    return commit(nullptr) != Outcome::Failed;
}

SettingsStore::Outcome SettingsStore::saveWith(
    const std::function<Decision(const Stored&)>& decide) {
    return commit(&decide);
}

SettingsStore::Outcome SettingsStore::commit(const std::function<Decision(const Stored&)>* decide) {
    if (!canSave()) {
        if (problem_.empty())
            reportProblem("Settings store " + file_.string() + " is not open; changes not saved");
        return Outcome::Failed;
    }
    const auto deadline = std::chrono::steady_clock::now() + lockWait_;
    Attempt failure;
    for (;;) {
        std::string error;
        int rc = db_.exec("BEGIN IMMEDIATE", error);
        Values fresh;
        if (rc == SQLITE_OK) {
            bool written = writeChanges(fresh, failure);
            Decision decision;
            if (written && decide) {
                decision = (*decide)(Stored(fresh));
                written = !decision || writeEntries(*decision, failure);
            }
            if (written && (rc = db_.exec("COMMIT", error)) == SQLITE_OK) {
                if (decision) {
                    for (Entry& entry : *decision)
                        fresh[entry.key] = std::move(entry.value);
                }
                values_ = std::move(fresh);
                stored_ = values_;
                dirty_.clear();
                deleteAll_ = false;
                problem_.clear();
                persistent_storage::changed();
                return decide && !decision ? Outcome::Refused : Outcome::Written;
            }
            if (rc != SQLITE_OK) {
                failure.failure = sqlite::classify(rc);
                failure.message = error;
            }
            db_.exec("ROLLBACK", error);
        } else {
            failure.failure = sqlite::classify(rc);
            failure.message = error;
        }
        if (failure.failure == Failure::Locked && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kRetryPause);
            continue;
        }
        break;
    }
    reportProblem("Settings store " + file_.string() + " " +
                  failureText(failure.failure, failure.message) + "; changes not saved");
    return Outcome::Failed;
}

std::vector<std::string> SettingsStore::unsavedKeys() const {
    std::vector<std::string> keys(dirty_.begin(), dirty_.end());
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    Values all = values_;
    for (const auto& [key, value] : transient_)
        all[key] = value;
    std::vector<Entry> sorted;
    sorted.reserve(all.size());
    for (auto& [key, value] : all)
        sorted.push_back({key, std::move(value)});
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return sorted;
}

}  // namespace lapline
