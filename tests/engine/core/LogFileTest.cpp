#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "engine/core/AppendFile.h"
#include "engine/core/Log.h"
#include "engine/core/Quote.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AppendFile, AFifoOrADeviceIsRefusedAtOnce) {
    test::TempDir dir;
    const auto fifo = dir.path() / "lapline.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    AppendFile file;
    EXPECT_FALSE(file.open(fifo, 1024, error));  // no reader: opening must not wait for one
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    // With a reader waiting on the other end the open succeeds, and is still refused.
    std::atomic<bool> readerDone = false;
    std::thread reader([&] {
        std::ifstream in(fifo);
        readerDone = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(file.open(fifo, 1024, error));
    // Lets the reader go, however late it reached its open; it may also have left already.
    while (!readerDone) {
        if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reader.join();
    EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
    EXPECT_FALSE(file.open("/dev/null", 1024, error));
    EXPECT_FALSE(file.isOpen());
}

// A link at the log's place would let the game append to whatever it points at.
TEST(AppendFile, ASymbolicLinkIsRefusedAndWhatItPointsAtIsLeftAlone) {
    test::TempDir dir;
    const auto target = dir.path() / "passwd";
    std::ofstream(target) << "root:x:0:0\n";
    for (const fs::path& pointsAt : {target, dir.path() / "missing"}) {
        const auto link = dir.path() / "lapline.log";
        fs::remove(link);
        fs::create_symlink(pointsAt, link);
        std::string error;
        AppendFile file;
        EXPECT_FALSE(file.open(link, 1 << 20, error)) << pointsAt;
        EXPECT_NE(error.find("is a symbolic link"), std::string::npos) << error;
        EXPECT_FALSE(file.append("x\n", error));
    }
    EXPECT_EQ(contents(target), "root:x:0:0\n");
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

TEST(AppendFile, AFilePastItsLimitIsKeptAsOneAndANewOneBegun) {
    test::TempDir dir;
    const auto path = dir.path() / "lapline.log";
    std::ofstream(path) << std::string(120, 'x');
    std::string error;
    AppendFile file;
    ASSERT_TRUE(file.open(path, 100, error));  // past the limit when opened
    EXPECT_EQ(fs::file_size(dir.path() / "lapline.log.1"), 120u);
    for (int k = 0; k < 12; ++k)
        ASSERT_TRUE(file.append("0123456789", error));  // and again while written
    std::string eleven;
    for (int k = 0; k < 11; ++k)
        eleven += "0123456789";
    EXPECT_EQ(contents(dir.path() / "lapline.log.1"), eleven) << "the one before is replaced";
    EXPECT_EQ(contents(path), "0123456789");
}

TEST(Log, AFileThatCannotBeALogLeavesStandardErrorOnly) {
    test::TempDir dir;
    const auto fifo = dir.path() / "lapline.log";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(log::openFile(fifo));
    LogCapture capture;
    log::info("still logging");
    EXPECT_TRUE(capture.contains("still logging"));
}

// The terminal keeps to warnings and errors; the file and the captures get every line.
TEST(Log, LinesBelowTheTerminalLevelGoOnlyToTheFile) {
    test::TempDir dir;
    const auto path = dir.path() / "lapline.log";
    ASSERT_TRUE(log::openFile(path));
    log::setTerminalLevel(LogLevel::Warning);
    LogCapture capture(false);
    testing::internal::CaptureStderr();
    log::info("FB INIT: False");
    log::warning("no sound device");
    const std::string terminal = testing::internal::GetCapturedStderr();
    log::setTerminalLevel(LogLevel::Info);
    log::closeFile();
    EXPECT_EQ(terminal, "[warning] no sound device\n");
    EXPECT_EQ(contents(path), "[info] FB INIT: False\n[warning] no sound device\n");
    EXPECT_TRUE(capture.contains(LogLevel::Info, "FB INIT: False"));
}

TEST(Quote, ControlBytesAndInvalidUtf8AreEscaped) {
    EXPECT_EQ(quote("AI1"), "\"AI1\"");
    EXPECT_EQ(quote("say \"hi\"\\"), "\"say \\\"hi\\\"\\\\\"");
    EXPECT_EQ(quote("a\nb\tc\x1b[31m"), "\"a\\nb\\tc\\x1B[31m\"");
    EXPECT_EQ(quote("caf\xc3\xa9 \xff\xc3"), "\"caf\xc3\xa9 \\xFF\\xC3\"");
    EXPECT_EQ(quote("\xc2\x9b"
                    "2J"),
              "\"\\xC2\\x9B2J\"")
        << "C1 controls too";
    EXPECT_EQ(quote("\xed\xa0\x80"), "\"\\xED\\xA0\\x80\"") << "no surrogates";
}

}  // namespace
}  // namespace lapline
