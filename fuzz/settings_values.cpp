// The settings store reading what another program (or a damaged disk) left in its file. Input
// that starts like an SQLite file is the file itself; anything else is a list of rows put into
// a fresh store's table exactly as given, any SQLite type in any column. The store must open,
// read every key, save a change and reopen without crashing, and never read a value no write
// of its own makes.
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/prefs/StoredKeyMerges.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("lapline-fuzz-settings-" + std::to_string(::getpid()));
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

// Reads the input front to back; past its end every read gives zeros.
class Input {
public:
    Input(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string text() {
        const size_t n = std::min<size_t>(byte(), size_ - std::min(pos_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n;
        return s;
    }
    std::int64_t number() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | byte();
        return static_cast<std::int64_t>(v);
    }

private:
    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void writeRows(const fs::path& file, Input in) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                 " value NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES (?, ?, ?)", -1, &insert,
                       nullptr);
    for (int row = 0; row < 64 && !in.done(); ++row) {
        sqlite3_reset(insert);
        const std::string key = in.text();
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, static_cast<std::int8_t>(in.byte()));
        switch (in.byte() % 4) {
            case 0:
                sqlite3_bind_int64(insert, 3, in.number());
                break;
            case 1: {
                const std::int64_t bits = in.number();
                double d = 0;
                std::memcpy(&d, &bits, sizeof d);
                sqlite3_bind_double(insert, 3, d);
                break;
            }
            case 2: {
                const std::string value = in.text();
                sqlite3_bind_text(insert, 3, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default: {
                const std::string value = in.text();
                sqlite3_bind_blob(insert, 3, value.data(), static_cast<int>(value.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
        }
        sqlite3_step(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

void readEverything(const lapline::SettingsStore& store) {
    for (const auto& entry : store.entries()) {
        store.getInt(entry.key, 7);
        const float f = store.getFloat(entry.key, 0.5f);
        if (std::isinf(f))
            std::abort();  // no write of the store makes one out of range
        store.getString(entry.key, "x");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const Folder folder;
    lapline::fuzz::quietLog();
    std::error_code ignored;
    fs::remove_all(folder.path, ignored);
    fs::create_directories(folder.path);
    const fs::path file = folder.path / "settings.sqlite";
    static constexpr char kHeader[] = "SQLite format 3";
    if (size >= sizeof kHeader && std::memcmp(data, kHeader, sizeof kHeader) == 0) {
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    } else {
        writeRows(file, Input(data, size));
    }
    {
        lapline::SettingsStore store(file, std::chrono::milliseconds(0));
        lapline::addStoredKeyMerges(store);
        readEverything(store);
        store.setInt("scores", store.getInt("scores") + 1000);
        store.setInt("CompletedLevels", 3);
        store.save();
    }
    lapline::SettingsStore reopened(file, std::chrono::milliseconds(0));
    readEverything(reopened);
    return 0;
}
