/*
 * Copies and deletes real files in a temporary folder through the static helpers and checks the
 * disk, the counters and the log. Copying takes full paths, makes the folders it needs and throws
 * rather than replace a file unless told to overwrite. Deleting takes a path that is appended as
 * text to the data folder: one that leads out of the folder or names the folder itself is refused
 * with a log line, while one that leads to nothing returns false in silence. The data folder is a
 * process-wide setting, so it is set before each test and reset after it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/files/Folders.h"
#include "sdk/utils/Utils.h"
#include "support/TempDir.h"

namespace utils_test {
namespace {

namespace fs = std::filesystem;
using lapline::LogLevel;
using TovarnSDKSlim::Utils;

// A file that cannot be opened reads as an empty string, so comparing with expected text also
// catches a missing file.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The data folder lies one level below the temporary one, which leaves room beside it for things
// that must count as outside.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        appData = temp.path() / "content";
        fs::create_directories(appData);
        lapline::folders::setAppData(appData);
    }
    // Runs after a failed assertion too, so the next test does not inherit this one's folder.
    void TearDown() override { lapline::folders::reset(); }

    lapline::test::TempDir temp;
    fs::path appData;
    lapline::LogCapture log;
};

TEST_F(FilesTest, CopyFolderCountsTheFoldersItMakesAndTheFilesItCopies) {
    const fs::path source = temp.path() / "source";
    lapline::test::writeFile(source / "a.txt", "a");
    lapline::test::writeFile(source / "b.txt", "b");
    lapline::test::writeFile(source / "sub" / "c.txt", "c");
    // The counters are static and keep what earlier copies in the process added, so growth is
    // compared and not totals.
    const int files = Utils::CopiedFiles, folders = Utils::CopiedFolders;

    const std::string dest = (temp.path() / "dest").string();
    Utils::CopyFolder(source.string(), dest);
    // dest and dest/sub: the target folder itself counts too.
    EXPECT_EQ(Utils::CopiedFolders - folders, 2);
    EXPECT_EQ(Utils::CopiedFiles - files, 3);
    EXPECT_EQ(read(temp.path() / "dest" / "sub" / "c.txt"), "c");
    EXPECT_TRUE(log.contains(LogLevel::Info, "Creating Directory... " + dest));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Copying... " + (fs::path(dest) / "a.txt").string()));

    // Onto the copies: refused without overwriting; with it the counters keep growing.
    EXPECT_THROW(Utils::CopyFolder(source.string(), dest), fs::filesystem_error);
    lapline::test::writeFile(source / "a.txt", "changed");
    Utils::CopyFolder(source.string(), dest, false, true);
    // The folders exist by now, so their count stays at 2. The files reach 6, 3 from the first
    // copy and 3 from this one; the refused run added none.
    EXPECT_EQ(Utils::CopiedFolders - folders, 2);
    EXPECT_EQ(Utils::CopiedFiles - files, 6);
    EXPECT_EQ(read(temp.path() / "dest" / "a.txt"), "changed");
}

TEST_F(FilesTest, CopyFileMakesTheFoldersItNeedsAndSkipsAMissingSource) {
    lapline::test::writeFile(temp.path() / "one.txt", "1");
    // Neither deep nor er exists yet, and the standard library's copy_file does not create
    // folders.
    const fs::path dest = temp.path() / "deep" / "er" / "one.txt";
    Utils::CopyFile((temp.path() / "one.txt").string(), dest.string());
    EXPECT_EQ(read(dest), "1");
    EXPECT_THROW(Utils::CopyFile((temp.path() / "one.txt").string(), dest.string()),
                 fs::filesystem_error);

    log.clear();
    // A missing source gives no exception and no log line, so a caller notices it just by looking
    // for the target.
    Utils::CopyFile((temp.path() / "missing.txt").string(), (temp.path() / "x.txt").string());
    EXPECT_FALSE(fs::exists(temp.path() / "x.txt"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, RemoveDeletesAFileOrAWholeFolderBelowTheDataFolder) {
    lapline::test::writeFile(appData / "save.txt", "x");
    lapline::test::writeFile(appData / "cache" / "deep" / "y.txt", "y");
    // The leading slash is part of the joined text, not a root: this is save.txt in the data
    // folder.
    EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/save.txt"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Deleted " + appData.string() + "/save.txt"));
    EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/cache"));
    EXPECT_FALSE(fs::exists(appData / "cache"));

    log.clear();
    // False with an empty log means that nothing was there; a refusal also returns false but
    // writes a line.
    EXPECT_FALSE(Utils::RemoveFileOrDirectoryRelativePath("/nothing-here"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, RemoveRefusesPathsThatLeaveTheDataFolder) {
    lapline::test::writeFile(temp.path() / "outside" / "victim.txt", "keep");
    fs::create_directory_symlink(temp.path() / "outside", appData / "link");
    // The paths leave in different ways. /link/victim.txt looks inside as text and leaves once the
    // link is followed. /sub/../../outside climbs out through a folder that does not exist.
    // content-sibling begins with the letters of content, so a bare prefix comparison would take
    // it for inside.
    for (const char* path : {"/../outside/victim.txt", "/../outside", "/link/victim.txt",
                             "/sub/../../outside", "/../content-sibling"}) {
        log.clear();
        EXPECT_FALSE(Utils::RemoveFileOrDirectoryRelativePath(path)) << path;
        EXPECT_TRUE(
            log.contains(LogLevel::Error,
                         "Utils-RemoveFileOrDirectoryRelativePath: refused, the path leaves "
                         "the application data folder: " +
                             appData.string() + path))
            << path;
    }
    EXPECT_EQ(read(temp.path() / "outside" / "victim.txt"), "keep");

    // Nor is the folder itself removed, however the path names it.
    lapline::test::writeFile(appData / "levels" / "level1.json", "{}");
    // All of these come down to the data folder, by slashes, by dots, or down into a missing sub
    // and back up. Deleting it would take level1.json along.
    for (const char* path : {"", "/", "/.", "//", "/sub/..", "/./"}) {
        log.clear();
        EXPECT_FALSE(Utils::RemoveFileOrDirectoryRelativePath(path)) << path;
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 "Utils-RemoveFileOrDirectoryRelativePath: refused, the path is "
                                 "the application data folder itself: " +
                                     appData.string() + path))
            << path;
    }
    EXPECT_EQ(read(appData / "levels" / "level1.json"), "{}");

    // The link itself lies inside: removing it leaves what it points at.
    EXPECT_TRUE(Utils::RemoveFileOrDirectoryRelativePath("/link"));
    // is_symlink looks at the link without following it, so the folder outside plays no part in
    // the answer.
    EXPECT_FALSE(fs::is_symlink(appData / "link"));
    EXPECT_EQ(read(temp.path() / "outside" / "victim.txt"), "keep");
}

}  // namespace
}  // namespace utils_test
