#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/files/BoundedJson.h"
#include "support/TempDir.h"

namespace lapline {
namespace {

constexpr JsonLimits kSmall{4096, 4, 20, 8};

std::string nested(int depth) {
    const auto n = static_cast<size_t>(depth);
    return std::string(n, '[') + std::string(n, ']');
}

TEST(BoundedJson, EveryErrorOfTheParserAndEveryBoundIsAnError) {
    struct Case {
        std::string text, error;
    };
    const std::vector<Case> cases = {
        {"{\"laps\": 1e400}", "holds a number out of range: number overflow parsing '1e400'"},
        {"[-1e400]", "holds a number out of range"},
        {"[1, 2", "is not valid JSON: parse error at line 1, column 6"},
        {"", "is not valid JSON"},
        {nested(5), "nests arrays and objects more than 4 deep"},
        {"[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", "holds more than 20 values"},
        {"{\"a\": \"123456789\"}", "holds a text longer than 8 bytes"},
        {"{\"123456789\": 1}", "holds a text longer than 8 bytes"},
        {std::string(5000, ' '), "is larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        const JsonDocument doc = parseBoundedJson(c.text, kSmall);
        EXPECT_FALSE(doc.value) << c.text;
        EXPECT_NE(doc.error.find(c.error), std::string::npos)
            << "got: " << doc.error << "\nwanted: " << c.error;
    }
    EXPECT_TRUE(parseBoundedJson(nested(4), kSmall).value);
    EXPECT_TRUE(parseBoundedJson("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]", kSmall).value);
}

TEST(BoundedJson, ErrorsEscapeTheQuotedTextAndTheSummaryQuotesNone) {
    const JsonDocument doc = parseBoundedJson("{\"key\": \"secret\xff\"", {});
    ASSERT_FALSE(doc.value);
    EXPECT_EQ(doc.error.find('\xff'), std::string::npos) << doc.error;
    EXPECT_NE(doc.error.find("secret\\xFF"), std::string::npos) << doc.error;
    EXPECT_EQ(doc.summary.find("secret"), std::string::npos) << doc.summary;
    EXPECT_NE(doc.summary.find("is not valid JSON (byte "), std::string::npos) << doc.summary;
}

TEST(BoundedJson, FilesThatAreNotRegularAreRefusedWithoutBlocking) {
    test::TempDir dir;
    const auto fifo = dir.path() / "config.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(readBoundedJson(fifo, {}).error, "is not a regular file");
    EXPECT_EQ(readBoundedJson("/dev/zero", {}).error, "is not a regular file");
    EXPECT_EQ(readBoundedJson(dir.path() / "missing.json", {}).error, "is missing");
    const auto big = dir.path() / "big.json";
    std::ofstream(big) << "[" << std::string(5000, ' ') << "]";
    EXPECT_EQ(readBoundedJson(big, kSmall).error, "is larger than 4096 bytes");
    const auto good = dir.path() / "good.json";
    std::ofstream(good) << R"({"a": [1, 2]})";
    EXPECT_EQ((*readBoundedJson(good, kSmall).value)["a"][1], 2);
}

}  // namespace
}  // namespace lapline
