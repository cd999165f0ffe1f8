#include "engine/prefs/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"

namespace lapline {

namespace fs = std::filesystem;

namespace {

enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

std::unique_ptr<SettingsStore>& sharedSlot() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

// Runs SQL without parameters; false with the error on failure.
bool exec(sqlite3* db, const char* sql, std::string* error = nullptr,
          int (*onRow)(void*, int, char**, char**) = nullptr, void* rowData = nullptr) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, onRow, rowData, &message);
    if (rc != SQLITE_OK && error)
        *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// The check reports damage as result rows, not as an error: anything but "ok" fails.
bool quickCheck(sqlite3* db, std::string* error) {
    std::string result;
    auto firstRow = [](void* out, int columns, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        if (text.empty() && columns > 0)
            text = values[0] ? values[0] : "";
        return 0;
    };
    if (!exec(db, "PRAGMA quick_check", error, firstRow, &result))
        return false;
    if (result == "ok")
        return true;
    *error = "damaged: " + result;
    return false;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    if (!open()) {
        moveAside("cannot be read");
        if (!open())
            log::error("Settings store " + file_.string() + " cannot be created");
    }
}

SettingsStore::~SettingsStore() {
    if (db_)
        sqlite3_close(db_);
}

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_unique<SettingsStore>(folders::persistentData() / "settings.sqlite");
    return *slot;
}

void SettingsStore::resetShared() {
    sharedSlot().reset();
}

bool SettingsStore::open() {
    std::error_code ec;
    if (file_.has_parent_path())
        fs::create_directories(file_.parent_path(), ec);
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    // WAL with NORMAL sync: a commit survives a killed process; only power loss can drop the
    // newest commits, never corrupt the file.
    std::string error;
    const bool ok = exec(db_, "PRAGMA journal_mode=WAL", &error) &&
                    exec(db_, "PRAGMA synchronous=NORMAL", &error) &&
                    exec(db_,
                         "CREATE TABLE IF NOT EXISTS settings ("
                         " key TEXT PRIMARY KEY NOT NULL,"
                         " type INTEGER NOT NULL,"
                         " value NOT NULL)",
                         &error) &&
                    quickCheck(db_, &error);
    if (!ok) {
        log::error("Settings store " + file_.string() + ": " + error);
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    load();
    return db_ != nullptr;
}

void SettingsStore::load() {
    values_.clear();
    Statement select(db_, "SELECT key, type, value FROM settings");
    if (!select) {
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
        if (!key)
            continue;
        switch (sqlite3_column_int(select.get(), 1)) {
            case kInt:
                values_[key] = static_cast<std::int32_t>(sqlite3_column_int(select.get(), 2));
                break;
            case kFloat:
                if (sqlite3_column_type(select.get(), 2) == SQLITE_TEXT) {
                    values_[key] = std::nanf("");  // the one float SQLite stores as text
                } else {
                    values_[key] = static_cast<float>(sqlite3_column_double(select.get(), 2));
                }
                break;
            case kString: {
                const auto* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 2));
                values_[key] = std::string(text ? text : "");
                break;
            }
            default:
                break;  // a type from a newer version: ignore it
        }
    }
    if (rc != SQLITE_DONE) {
        log::error("Settings store " + file_.string() + ": " + sqlite3_errmsg(db_));
        values_.clear();
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void SettingsStore::moveAside(std::string_view reason) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    fs::path aside = file_;
    aside += ".unreadable-" + timestamp();
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) {
        aside = file_;
        aside += ".unreadable-" + timestamp() + "-" + std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file_;
        side += suffix;
        fs::path sideAside = aside;
        sideAside += suffix;
        if (fs::exists(side, ec))
            fs::rename(side, sideAside, ec);
    }
    log::error("Settings store " + file_.string() + " " + std::string(reason) +
               "; moved aside to " + aside.filename().string() + "; starting from defaults");
}

const SettingsStore::Value* SettingsStore::find(std::string_view key) const {
    const std::string k(key);
    if (auto it = temporary_.find(k); it != temporary_.end())
        return &it->second;
    auto it = values_.find(k);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<SettingsStore::Value> SettingsStore::get(std::string_view key) const {
    const Value* v = find(key);
    return v ? std::optional<Value>(*v) : std::nullopt;
}

std::int32_t SettingsStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* v = find(key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    const auto* str = v ? std::get_if<std::string>(v) : nullptr;
    return str ? *str : std::string(defaultValue);
}

void SettingsStore::setTemporary(std::string_view key, Value value) {
    temporary_[std::string(key)] = std::move(value);
}

void SettingsStore::clearTemporary(std::string_view key) {
    temporary_.erase(std::string(key));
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
    temporary_.clear();
    dirty_.clear();
    deleteAll_ = true;
}

bool SettingsStore::save() {
    if (!hasUnsavedChanges())
        return true;
    if (!db_) {
        log::error("Settings store " + file_.string() + " is not open; changes not saved");
        return false;
    }
    std::string error;
    if (!exec(db_, "BEGIN IMMEDIATE", &error)) {
        log::error("Settings store save failed: " + error);
        return false;
    }
    bool ok = true;
    if (deleteAll_)
        ok = exec(db_, "DELETE FROM settings", &error);
    {
        Statement upsert(db_,
                         "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?, ?, ?)");
        Statement remove(db_, "DELETE FROM settings WHERE key = ?");
        ok = ok && upsert && remove;
        for (const std::string& key : dirty_) {
            if (!ok)
                break;
            auto it = values_.find(key);
            sqlite3_stmt* s = it == values_.end() ? remove.get() : upsert.get();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (it != values_.end()) {
                const Value& v = it->second;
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
                    sqlite3_bind_text(s, 3, str.c_str(), static_cast<int>(str.size()),
                                      SQLITE_STATIC);
                }
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
            if (!ok)
                error = sqlite3_errmsg(db_);
        }
    }
    if (ok && exec(db_, "COMMIT", &error)) {
        dirty_.clear();
        deleteAll_ = false;
        return true;
    }
    exec(db_, "ROLLBACK");
    log::error("Settings store save failed: " + error);
    return false;
}

std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::vector<Entry> all;
    all.reserve(values_.size());
    for (const auto& [key, value] : values_)
        all.push_back({key, value});
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return all;
}

}  // namespace lapline
