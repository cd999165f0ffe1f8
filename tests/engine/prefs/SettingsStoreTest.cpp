#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;

// Runs body in a child process that ends without any clean-up, like a killed game.
void inChildProcess(const std::function<void()>& body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(SettingsStore, KeepsWhatWasSavedAcrossAKilledProcess) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    inChildProcess([&] {
        SettingsStore store(file);
        store.setInt("scores", 1400);
        store.setFloat("volume", 0.25f);
        store.setString("name", "Ann's car; DROP TABLE settings");
        store.save();
        store.setInt("scores", 999999);  // never saved
        store.setInt("CompletedLevels", 4);
    });
    SettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("scores"), 1400);
    EXPECT_FLOAT_EQ(reopened.getFloat("volume"), 0.25f);
    EXPECT_EQ(reopened.getString("name"), "Ann's car; DROP TABLE settings");
    EXPECT_FALSE(reopened.hasKey("CompletedLevels"));
}

TEST(SettingsStore, WritesAreVisibleAtOnceAndOtherTypesReadAsDefault) {
    test::TempDir dir;
    SettingsStore store(dir.path() / "s.sqlite");
    store.setInt("SelectedCar", 3);
    EXPECT_EQ(store.getInt("SelectedCar"), 3);
    EXPECT_FLOAT_EQ(store.getFloat("SelectedCar", 1.5f), 1.5f);
    EXPECT_EQ(store.getString("SelectedCar", "none"), "none");
    EXPECT_EQ(store.getInt("missing", 7), 7);
    store.setString("SelectedCar", "x");  // a write of another type replaces the value
    EXPECT_EQ(store.getInt("SelectedCar", -1), -1);
}

TEST(SettingsStore, DeleteKeyAndDeleteAllArePersistentAfterSave) {
    test::TempDir dir;
    const fs::path file = dir.path() / "s.sqlite";
    {
        SettingsStore store(file);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        ASSERT_TRUE(store.save());
        store.deleteKey("a");
        ASSERT_TRUE(store.save());
    }
    {
        SettingsStore store(file);
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(store.getInt("b"), 2);
        store.deleteAll();
        store.setInt("d", 4);
        ASSERT_TRUE(store.save());
    }
    SettingsStore store(file);
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.entries()[0].key, "d");
}

TEST(SettingsStore, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    std::ofstream(file) << "this is not a database, just some bytes that used to be one";
    LogCapture log;
    SettingsStore store(file);
    EXPECT_FALSE(store.hasKey("scores"));
    store.setInt("scores", 5);
    EXPECT_TRUE(store.save());

    int aside = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        if (entry.path().filename().string().starts_with("settings.sqlite.unreadable-")) {
            ++aside;
            std::ifstream in(entry.path());
            std::string content((std::istreambuf_iterator<char>(in)), {});
            EXPECT_TRUE(content.starts_with("this is not a database"));
        }
    }
    EXPECT_EQ(aside, 1);
    bool logged = false;
    for (const auto& line : log.lines()) {
        logged = logged || (line.level == LogLevel::Error &&
                            line.text.find("moved aside") != std::string::npos);
    }
    EXPECT_TRUE(logged);
}

TEST(SettingsStore, ANotANumberFloatIsSavedAndDoesNotBlockOtherKeys) {
    test::TempDir dir;
    const fs::path file = dir.path() / "s.sqlite";
    {
        SettingsStore store(file);
        store.setFloat("ratio", std::nanf(""));
        store.setInt("scores", 10);
        EXPECT_TRUE(store.save());
    }
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("scores"), 10);
    EXPECT_TRUE(std::isnan(store.getFloat("ratio", 1.0f)));
}

TEST(SettingsStore, AFileThatOpensButFailsItsCheckIsMovedAside) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    {
        SettingsStore store(file);
        for (int i = 0; i < 300; ++i)
            store.setString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(store.save());
    }
    // Damage the key index only: the rows still read, but no write can succeed.
    int page = 0, pageSize = 0;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                           "sqlite_master WHERE type = 'index'",
                           -1, &stmt, nullptr);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
        page = sqlite3_column_int(stmt, 0);
        pageSize = sqlite3_column_int(stmt, 1);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(page - 1) * pageSize + 8);
        const std::string garbage(static_cast<size_t>(pageSize) - 8, '\x5a');
        out.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    LogCapture log;
    SettingsStore store(file);
    const auto lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const LogLine& l) {
        return l.level == LogLevel::Error && l.text.find("moved aside") != std::string::npos;
    }));
    EXPECT_FALSE(store.hasKey("key1"));
    store.setInt("scores", 5);
    EXPECT_TRUE(store.save());
}

}  // namespace
}  // namespace lapline

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace lapline {
namespace {

TEST(SaveSettingsOnQuit, QuittingSavesTheSharedStore) {
    SettingsStore::resetShared();
    {
        World world;
        world.addSystem<SaveSettingsOnQuit>();
        prefs::setInt("quitTest", 42);
        world.quit();
    }
    SettingsStore::resetShared();  // reopen from disk
    EXPECT_EQ(prefs::getInt("quitTest"), 42);
    prefs::deleteKey("quitTest");
    prefs::save();
}

}  // namespace
}  // namespace lapline
