#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "services/analytics/AnalyticsCallLog.h"
#include "support/TempDir.h"

namespace lapline::services {
namespace {

std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(AnalyticsCallLog, EachCallIsOneJsonLineOnDiskAtOnceAndKeptInMemory) {
    test::TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    AnalyticsCallLog log;
    log.setFile(path);

    log.record("Firebase", "logEvent", {{"name", "LevelComplete"}, {"value", 3}});
    // Readable before anything is closed or flushed: nothing waits in a buffer.
    EXPECT_EQ(fileLines(path),
              (std::vector<std::string>{R"({"service":"Firebase","call":"logEvent","arguments":)"
                                        R"({"name":"LevelComplete","value":3}})"}));
    log.record("Facebook", "activateApp");

    const auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], R"({"service":"Facebook","call":"activateApp","arguments":{}})");

    const auto calls = log.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].service, "Firebase");
    EXPECT_EQ(calls[0].arguments["name"], "LevelComplete");
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(log.calls("Facebook").size(), 1u);
}

TEST(AnalyticsCallLog, AppendsToAnEarlierRunsFile) {
    test::TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    {
        AnalyticsCallLog first;
        first.setFile(path);
        first.record("AppsFlyer", "startSDK");
    }
    AnalyticsCallLog second;
    second.setFile(path);
    second.record("AppsFlyer", "startSDK");
    EXPECT_EQ(fileLines(path).size(), 2u);
    EXPECT_EQ(second.calls().size(), 1u);
}

TEST(AnalyticsCallLog, AFilePastItsLimitIsSetAsideWhenOpened) {
    test::TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    std::ofstream(path) << std::string(AnalyticsCallLog::kFileLimit + 1, 'x');
    AnalyticsCallLog log;
    log.setFile(path);
    log.record("AppsFlyer", "startSDK");
    EXPECT_EQ(fileLines(path).size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "analytics.jsonl.1"),
              AnalyticsCallLog::kFileLimit + 1);
}

TEST(AnalyticsCallLog, InvalidUtf8InACallerTextIsReplacedNotThrown) {
    test::TempDir dir;
    AnalyticsCallLog log;
    log.setFile(dir.path() / "analytics.jsonl");
    EXPECT_NO_THROW(log.record("Firebase", "logEvent", {{"name", std::string("bad\xff")}}));
    ASSERT_EQ(fileLines(dir.path() / "analytics.jsonl").size(), 1u);
}

TEST(AnalyticsCallLog, AFileThatCannotBeOpenedLeavesTheMemoryRecord) {
    test::TempDir dir;
    AnalyticsCallLog log;
    log.setFile(dir.path());  // a folder
    log.record("GameAnalytics", "initialize");
    EXPECT_EQ(log.calls().size(), 1u);
}

TEST(AnalyticsCallLog, MemoryKeepsTheLatestCallsOnly) {
    test::TempDir dir;
    AnalyticsCallLog log;
    log.setFile(dir.path() / "analytics.jsonl");
    for (size_t i = 0; i < AnalyticsCallLog::kMemoryLimit + 5; ++i)
        log.record("GameAnalytics", "newDesignEvent", {{"eventId", std::to_string(i)}});
    const auto calls = log.calls();
    ASSERT_EQ(calls.size(), AnalyticsCallLog::kMemoryLimit);
    EXPECT_EQ(calls.front().arguments["eventId"], "5");
    EXPECT_EQ(fileLines(dir.path() / "analytics.jsonl").size(), AnalyticsCallLog::kMemoryLimit + 5);
}

}  // namespace
}  // namespace lapline::services

#include <sys/stat.h>

#include "engine/core/Log.h"

namespace lapline::services {
namespace {

TEST(AnalyticsCallLog, AFifoInPlaceOfTheFileIsNotWrittenAndCallsStayInMemory) {
    test::TempDir dir;
    const auto fifo = dir.path() / "analytics.jsonl";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LogCapture capture;
    AnalyticsCallLog log;
    log.setFile(fifo);
    log.record("AppsFlyer", "startSDK");
    log.record("AppsFlyer", "startSDK");
    EXPECT_EQ(log.calls().size(), 2u);
    EXPECT_EQ(capture.lines().size(), 1u) << "said once";
}

}  // namespace
}  // namespace lapline::services
