#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <thread>

#include "FullDiskVfs.h"
#include "engine/core/Log.h"
#include "engine/prefs/SettingsStore.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

size_t movedAside(const fs::path& dir) {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        n += entry.path().filename().string().find(".unreadable-") != std::string::npos;
    return n;
}

size_t errorsContaining(const LogCapture& log, std::string_view text) {
    size_t n = 0;
    for (const auto& line : log.lines())
        n += line.level == LogLevel::Error && line.text.find(text) != std::string::npos;
    return n;
}

void saveValues(const fs::path& file) {
    SettingsStore store(file);
    store.setInt("scores", 1400);
    store.setString("name", "Ann");
    ASSERT_TRUE(store.save());
}

// Runs body in a child process, as an unprivileged user when the tests run as root so that
// file permissions apply; the child's failed expectations fail the test.
void asUnprivilegedChild(const std::function<void()>& body) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        body();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's checks failed";
}

// Another process holding a lock of the store: a child that takes it, tells the parent, and
// lets go after holdFor. An exclusive lock keeps everyone out, even readers; a write lock (what
// another game's save takes) only other writers.
constexpr const char* kExclusive = "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;";
constexpr const char* kWriting = "BEGIN IMMEDIATE;";

class LockHolder {
public:
    LockHolder(const fs::path& file, std::chrono::milliseconds holdFor,
               const char* lock = kExclusive) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        pid_ = fork();
        if (pid_ == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            const std::string sql =
                std::string(lock) + "UPDATE settings SET value = value WHERE key = 'scores'";
            const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
            const char ok = rc == SQLITE_OK ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            std::this_thread::sleep_for(holdFor);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            _exit(0);
        }
        char ok = 'n';
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y') << "the child could not take the lock";
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() {
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
};

TEST(SettingsStoreFaults, ALockedStoreIsNeverMovedAsideAndRunsWithoutSaving) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    {
        LockHolder other(file, 1500ms);
        LogCapture log;
        SettingsStore store(file, 200ms);
        EXPECT_FALSE(store.canSave());
        store.setInt("scores", 99);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.save());
        EXPECT_EQ(errorsContaining(log, "is locked by another process; progress cannot be saved"),
                  1u)
            << "said once";
        EXPECT_NE(store.problem().find("locked"), std::string::npos);
    }
    EXPECT_EQ(movedAside(dir.path()), 0u);
    SettingsStore after(file);
    EXPECT_EQ(after.getInt("scores"), 1400) << "nothing lost";
}

TEST(SettingsStoreFaults, ALockLetGoWithinTheWaitOpensNormally) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    LockHolder other(file, 300ms);
    SettingsStore store(file, 5000ms);
    EXPECT_TRUE(store.canSave());
    EXPECT_EQ(store.getInt("scores"), 1400);
}

TEST(SettingsStoreFaults, ASaveWhileAnotherProcessHoldsTheLockFailsThenSucceeds) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    SettingsStore store(file, 200ms);
    store.setInt("CompletedLevels", 3);
    {
        LockHolder other(file, 1000ms, kWriting);
        EXPECT_FALSE(store.save());
        EXPECT_NE(store.problem().find("is locked by another process; changes not saved"),
                  std::string::npos)
            << store.problem();
        EXPECT_TRUE(store.hasUnsavedChanges());
    }
    EXPECT_TRUE(store.save());
    EXPECT_TRUE(store.problem().empty());
    EXPECT_EQ(SettingsStore(file).getInt("CompletedLevels"), 3);
}

TEST(SettingsStoreFaults, AFullDiskKeepsTheStoreReadableAndSaysSoOnce) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    test::FullDiskVfs disk;
    LogCapture log;
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("scores"), 1400);
    disk.setFull(true);
    store.setInt("scores", 2400);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(store.save());
    EXPECT_EQ(errorsContaining(log, "database or disk is full"), 1u) << "said once";
    EXPECT_EQ(movedAside(dir.path()), 0u);

    disk.setFull(false);  // room again: the pending change goes through
    EXPECT_TRUE(store.save());
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 2400);
}

TEST(SettingsStoreFaults, ANewStoreOnAFullDiskIsNotMovedAsideAtEveryLaunch) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    test::FullDiskVfs disk;
    disk.setFull(true);
    for (int launch = 0; launch < 3; ++launch) {
        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.canSave());
        EXPECT_EQ(errorsContaining(log, "progress cannot be saved"), 1u);
    }
    EXPECT_EQ(movedAside(dir.path()), 0u);
}

TEST(SettingsStoreFaults, AReadOnlyFolderKeepsTheValuesReadable) {
    test::TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    if (geteuid() != 0)
        fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::remove);
    asUnprivilegedChild([&] {
        LogCapture log;
        SettingsStore store(file);
        EXPECT_EQ(store.getInt("scores"), 1400);
        EXPECT_EQ(store.getString("name"), "Ann");
        EXPECT_FALSE(store.canSave());
        store.setInt("scores", 2400);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.save());
        EXPECT_EQ(errorsContaining(log, "progress cannot be saved"), 1u);
        EXPECT_EQ(errorsContaining(log, "moved aside"), 0u);
    });
    fs::permissions(dir.path(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(movedAside(dir.path()), 0u);
    EXPECT_EQ(SettingsStore(file).getInt("scores"), 1400);
}

TEST(SettingsStoreFaults, ADamagedStoreThatCannotBeMovedIsLeftAloneAndSaidSo) {
    test::TempDir dir;
    const fs::path folder = dir.path() / "data";
    fs::create_directories(folder);
    const fs::path file = folder / "settings.sqlite";
    std::ofstream(file) << "this is not a database, just some bytes that used to be one";
    fs::permissions(file, fs::perms::all);
    fs::permissions(folder, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                fs::perms::group_read | fs::perms::group_exec);
    if (geteuid() != 0)
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    asUnprivilegedChild([&] {
        LogCapture log;
        SettingsStore store(file);
        EXPECT_FALSE(store.canSave());
        EXPECT_EQ(errorsContaining(log, "could not be moved aside"), 1u);
        EXPECT_EQ(errorsContaining(log, "; moved aside to"), 0u) << "no move claimed";
    });
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(movedAside(folder), 0u);
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).substr(0, 9), "this is n");
}

TEST(SettingsStoreFaults, AnEmptyFileIsLoggedAndUsed) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    std::ofstream{file};
    LogCapture log;
    SettingsStore store(file);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Settings store " + file.string() +
                                                    " is an empty file (0 bytes); starting "
                                                    "from defaults"));
    store.setInt("scores", 5);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(movedAside(dir.path()), 0u);
}

TEST(SettingsStoreFaults, SomethingElseThanAFileIsNeitherOpenedNorMoved) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    fs::create_directories(file);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(errorsContaining(log, "is not a regular file; progress cannot be saved"), 1u);
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(movedAside(dir.path()), 0u);
}

TEST(SettingsStoreFaults, ADamagedStoreIsMovedAsideOnce) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    std::ofstream(file) << "this is not a database, just some bytes that used to be one";
    for (int launch = 0; launch < 2; ++launch) {
        LogCapture log;
        SettingsStore store(file);
        EXPECT_TRUE(store.canSave());
        EXPECT_EQ(errorsContaining(log, "; moved aside to settings.sqlite.unreadable-"),
                  launch == 0 ? 1u : 0u);
    }
    EXPECT_EQ(movedAside(dir.path()), 1u);
}

// SQLite opens the journal and WAL files beside the store itself and would wait for good on a
// FIFO there: such a file is damage of the store, and goes aside with it.
TEST(SettingsStoreFaults, ASideFileThatIsNotARegularFileGoesAsideWithTheStore) {
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        for (const bool withStore : {true, false}) {
            test::TempDir dir;
            const fs::path file = dir.path() / "settings.sqlite";
            if (withStore)
                saveValues(file);
            const fs::path side = file.string() + suffix;
            ASSERT_EQ(mkfifo(side.c_str(), 0600), 0);
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                alarm(10);  // a hang fails the test instead of stopping it
                LogCapture log;
                SettingsStore store(file);
                const bool said = errorsContaining(log, std::string("is damaged (its ") + suffix +
                                                            " file is not a regular file); "
                                                            "moved aside to") == 1;
                store.setInt("scores", 7);
                _exit(said && store.getInt("scores") == 7 && store.save() ? 0 : 1);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            // Opened again here only when the child showed the FIFO is dealt with.
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << suffix << (withStore ? " beside a store" : " alone") << ": status " << status;
            EXPECT_EQ(movedAside(dir.path()), withStore ? 2u : 1u) << suffix;
            EXPECT_FALSE(fs::is_fifo(fs::symlink_status(side))) << suffix;
            EXPECT_EQ(SettingsStore(file).getInt("scores"), 7) << suffix;
        }
    }
}

// Read version 3 in the header: a file of a newer format than this SQLite reads, which it
// calls "not a database". It is the player's progress all the same.
TEST(SettingsStoreFaults, AStoreOfANewerFileFormatIsLeftAsItIs) {
    test::TempDir dir;
    const fs::path file = dir.path() / "settings.sqlite";
    saveValues(file);
    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(19);
        f.put('\x03');
    }
    const auto before = fs::file_size(file);
    LogCapture log;
    SettingsStore store(file);
    EXPECT_FALSE(store.canSave());
    EXPECT_EQ(errorsContaining(log,
                               "is of a newer SQLite file format (read version 3) than this "
                               "program reads; it is left as it is; progress cannot be saved"),
              1u);
    EXPECT_EQ(movedAside(dir.path()), 0u);
    store.setInt("scores", 1);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(fs::file_size(file), before);
}

}  // namespace
}  // namespace lapline
