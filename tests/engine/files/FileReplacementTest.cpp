/*
 * Replaces files through replaceFile and FileReplacement in a fresh temporary folder and checks
 * what is left on disk: the content, the mode and owner, the links, and the names in the folder.
 * The fixture's replace() turns a call into its error text, empty on success, so a test states its
 * outcome as one string. Listing the folder afterwards shows whether a temporary was left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files/FileReplacement.h"
#include "support/TempDir.h"

namespace lapline::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Sorted, since a directory iterator gives its entries in no set order and the tests compare whole
// lists.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// lstat looks at a link itself, not at its target. The result holds the file type bits besides the
// permissions, so callers that want only the latter mask it with 07777.
mode_t modeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode;
}

class FileReplacementTest : public ::testing::Test {
protected:
    // Also holds replaceFile to its contract on each call: it returns true exactly when it leaves
    // the error empty.
    std::string replace(const fs::path& file, const std::string& text, ReplaceOptions o = {}) {
        std::string error;
        const bool done = replaceFile(file, text, error, o);
        EXPECT_EQ(done, error.empty()) << error;
        return error;
    }
    // Declared before file, whose initializer reads dir.path(); members are built in this order.
    TempDir dir;
    const fs::path file = dir.path() / "save.xml";
};

TEST_F(FileReplacementTest, CreatesOrReplacesARegularFileAndKeepsItsMode) {
    // The mask is set for the whole process and decides the mode of new files. Fixing it at 022
    // makes the expected 0644 independent of the shell that started the tests.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(replace(file, "first"), "");
    EXPECT_EQ(modeOf(file) & 07777, 0644u);
    EXPECT_EQ(replace(dir.path() / "cache", "c", {.newFileMode = 0600, .sync = false}), "");
    EXPECT_EQ(modeOf(dir.path() / "cache") & 07777, 0600u);
    ::umask(mask);

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string big(300 * 1024, 'x');  // past the write buffer
    EXPECT_EQ(replace(file, big), "");
    EXPECT_EQ(read(file), big);
    EXPECT_EQ(modeOf(file) & 07777, 0640u);
    // A file that was there keeps its mode, the new-file mode notwithstanding.
    EXPECT_EQ(replace(file, "again", {.newFileMode = 0600}), "");
    EXPECT_EQ(modeOf(file) & 07777, 0640u);
    // Four replacements later only the two targets are there, so no temporary stayed behind.
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"cache", "save.xml"}));
}

TEST_F(FileReplacementTest, ALinkIsFollowedToItsFileAndStaysALink) {
    fs::create_directories(dir.path() / "real");
    put(dir.path() / "real" / "save.xml", "old");
    // The chain is save.xml to hop to real/save.xml. The last step is relative and counts from the
    // folder that holds hop, not from the working directory.
    fs::create_symlink("real/save.xml", dir.path() / "hop");  // relative, through a second link
    fs::create_symlink(dir.path() / "hop", file);
    EXPECT_EQ(replace(file, "new"), "");
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "hop"));
    EXPECT_EQ(fs::read_symlink(dir.path() / "hop"), "real/save.xml");
    EXPECT_EQ(read(dir.path() / "real" / "save.xml"), "new");
    // The new text has to be prepared somewhere, and nothing of that may remain beside the real
    // file.
    EXPECT_EQ(namesIn(dir.path() / "real"), std::vector<std::string>{"save.xml"});

    // A link to nothing yet: the file it names is created.
    fs::create_symlink("made.xml", dir.path() / "dangling");
    EXPECT_EQ(replace(dir.path() / "dangling", "made"), "");
    EXPECT_EQ(read(dir.path() / "made.xml"), "made");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling"));

    // Each of the two links names the other, so following them never reaches a file. The error
    // names the path the caller gave, not one met along the chain.
    fs::create_symlink("loop-b", dir.path() / "loop-a");
    fs::create_symlink("loop-a", dir.path() / "loop-b");
    EXPECT_EQ(
        replace(dir.path() / "loop-a", "x"),
        "cannot write " + (dir.path() / "loop-a").string() + ": Too many levels of symbolic links");
}

TEST_F(FileReplacementTest, AReadOnlyFileIsRefusedAsAnInPlaceWriteWouldBeEvenForRoot) {
    put(file, "kept");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    // A rename over a file asks for write permission on its folder only, and root passes the mode
    // check of an ordinary open. The refusal therefore has to come from a look at the file's own
    // mode.
    EXPECT_EQ(replace(file, "lost"), "cannot write " + file.string() + ": Permission denied");
    EXPECT_EQ(read(file), "kept");
    EXPECT_EQ(modeOf(file) & 07777, 0440u);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"save.xml"});
}

TEST_F(FileReplacementTest, WhatIsNotARegularFileIsLeftAlone) {
    const fs::path fifo = dir.path() / "fifo", folder = dir.path() / "folder";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(folder / "inside");
    std::vector<fs::path> targets{fifo, folder};
    // A device node of our own (root only), never one of the system's.
    const fs::path device = dir.path() / "null";
    // Without the privilege mknod fails, and the test goes on with the fifo and the folder alone.
    if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        targets.push_back(device);
    for (const fs::path& target : targets) {
        // The whole mode is compared, type bits included, so a fifo swapped for a regular file of
        // the same permissions would be noticed.
        const mode_t before = modeOf(target);
        EXPECT_EQ(replace(target, "x"),
                  "cannot write " + target.string() + ": is not a regular file");
        EXPECT_EQ(modeOf(target), before) << target;
    }
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(namesIn(dir.path()).size(), targets.size());

    // A missing parent folder is an error and is not created.
    EXPECT_EQ(
        replace(dir.path() / "missing" / "x", "x"),
        "cannot write " + (dir.path() / "missing" / "x").string() + ": No such file or directory");
}

TEST_F(FileReplacementTest, AnUnfinishedReplacementLeavesTheOldFile) {
    put(file, "old");
    {
        // The scope ends with only part of the text written, so the destructor must remove the
        // temporary and leave save.xml as it was.
        FileReplacement replacement(file);
        ASSERT_TRUE(replacement.ok()) << replacement.error();
        EXPECT_TRUE(replacement.write("half of the new"));
        EXPECT_EQ(namesIn(dir.path()).size(), 2u);  // the temporary beside it
    }
    EXPECT_EQ(read(file), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"save.xml"});
}

TEST_F(FileReplacementTest, TheOwnerAndGroupAreKeptWhereTheProcessMaySetThem) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user";
    put(file, "old");
    ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
    // A newly made file belongs to the process, root here, so the old owner and group survive only
    // if they are set on the new one.
    EXPECT_EQ(replace(file, "new"), "");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
}

}  // namespace
}  // namespace lapline::test
