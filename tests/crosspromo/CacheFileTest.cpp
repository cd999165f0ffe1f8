#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <vector>

#include "CacheFixture.h"
#include "crosspromo/QuillCacheFile.h"
#include "crosspromo/QuillCacheFormat.h"
#include "support/TempDir.h"

namespace {

using namespace QuillPromo;
using crosspromo_test::fixtureBytes;
using crosspromo_test::fixtureGraph;
using crosspromo_test::readTestFile;

Quill_Data appsGraph(int apps) {
    Quill_Data data = fixtureGraph();
    data.appsList.gameList.clear();
    data.creativeGroup.appNames_GP.clear();
    for (int i = 0; i < apps; ++i) {
        const std::string n = std::to_string(i);
        data.appsList.gameList.push_back(
            {"App " + n,
             "https://play.google.com/store/apps/details?id=com.example.app" + n + "&hl=en",
             i % 3 ? "https://apps.apple.com/app/id10" + n : "",
             {"https://promo.example.com/app" + n + "/icon1.png",
              "https://promo.example.com/app" + n + "/icon2.png"}});
        data.creativeGroup.appNames_GP.push_back("App " + n);
    }
    return data;
}

TEST(CacheFormat, ReadsTheRuntimesFileAsItsGraph) {
    const auto data = decodeQuillData(fixtureBytes());
    ASSERT_TRUE(data);
    const auto expected = nlohmann::ordered_json::parse(readTestFile("graph.json"));
    EXPECT_EQ(lapline::json_record::toJson(*data).dump(2), expected.dump(2));
}

TEST(CacheFormat, WritesTheGraphByteForByteAsTheRuntimeDoes) {
    EXPECT_EQ(encodeQuillData(fixtureGraph()), fixtureBytes());
}

TEST(CacheFormat, GraphsRoundTrip) {
    Quill_Data empty;
    Quill_Data sharedEmpties = fixtureGraph();
    sharedEmpties.creativeGroup = {};  // two empty lists share one empty array
    sharedEmpties.appsList.gameList[1].imageUrls.clear();
    sharedEmpties.remoteSettings_Quill = {};
    for (const Quill_Data& data : {empty, sharedEmpties, appsGraph(1), appsGraph(5), appsGraph(50)})
        EXPECT_EQ(decodeQuillData(encodeQuillData(data)), data);
}

TEST(CacheFormat, EveryTruncationReadsAsAbsent) {
    const auto bytes = fixtureBytes();
    for (size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(decodeQuillData(std::span(bytes.data(), size))) << size;
    }
}

TEST(CacheFormat, DamagedFilesNeverCrash) {
    const auto bytes = fixtureBytes();
    // Every byte flipped in turn, and runs of random bytes: absent or some graph, nothing worse.
    for (size_t i = 0; i < bytes.size(); ++i) {
        auto damaged = bytes;
        damaged[i] ^= 0xFF;
        (void)decodeQuillData(damaged);
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> noise(random() % 512);
        for (auto& b : noise)
            b = static_cast<std::uint8_t>(random());
        if (round % 2 && noise.size() > 17)  // a valid header before the noise
            std::copy(bytes.begin(), bytes.begin() + 17, noise.begin());
        EXPECT_FALSE(decodeQuillData(noise));
    }
}

// The fixture with the four bytes at `offset` replaced by a little-endian value.
std::vector<std::uint8_t> patched(size_t offset, std::uint32_t value) {
    auto bytes = fixtureBytes();
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

TEST(CacheFormat, HugeLengthsAndCountsReadAsAbsent) {
    // Offsets in the fixture: the gameList's _size, the item array's length, the member count
    // of Quill_Data and the length of the first image-address array.
    const struct {
        const char* what;
        size_t offset;
    } fields[] = {
        {"list size", 0x673},
        {"array length", 0x74C},
        {"member count", 0x73},
        {"string array length", 0xAA6},
    };
    for (const auto& f : fields) {
        for (std::uint32_t value : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x01000000u})
            EXPECT_FALSE(decodeQuillData(patched(f.offset, value))) << f.what << " " << value;
    }
}

TEST(CacheFormat, OtherGraphsReadAsAbsent) {
    auto renamed = fixtureBytes();
    renamed[0x70] = 'b';  // QuillPromo.Quill_Dbta
    EXPECT_FALSE(decodeQuillData(renamed));
    // The fixture's first app record in the place of the root: a class, but not Quill_Data.
    auto otherRoot = patched(1, 0x19);
    EXPECT_FALSE(decodeQuillData(otherRoot));
}

// A Quill_Data whose creative group lists one text of 64 KiB `count` times.
std::vector<std::uint8_t> oneTextNamedOften(int count) {
    std::vector<std::uint8_t> s = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    auto i32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto text = [&](const std::string& t) {
        s.push_back(static_cast<std::uint8_t>(t.size()));
        s.insert(s.end(), t.begin(), t.end());
    };
    s.push_back(0x0C), i32(2), text(kQuillLibrary);
    s.push_back(0x05), i32(1), text("QuillPromo.Quill_Data"), i32(1), text("creativeGroup");
    s.push_back(0x04), text("QuillPromo.CreativeGroup"), i32(2), i32(2);
    s.push_back(0x09), i32(3);
    s.push_back(0x05), i32(3), text("QuillPromo.CreativeGroup"), i32(1), text("appNames_GP");
    s.push_back(0x02), i32(2);
    s.push_back(0x09), i32(4);
    s.push_back(0x04), i32(4),
        text(
            "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, "
            "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    i32(2), text("_items"), text("_size"), s.push_back(0x06), s.push_back(0x00), s.push_back(0x08);
    s.push_back(0x09), i32(5), i32(static_cast<std::uint32_t>(count));
    s.push_back(0x11), i32(5), i32(static_cast<std::uint32_t>(count));
    s.push_back(0x06), i32(6), s.push_back(0x80), s.push_back(0x80), s.push_back(0x04);
    s.insert(s.end(), 1 << 16, 'x');
    for (int k = 1; k < count; ++k)
        s.push_back(0x09), i32(6);
    s.push_back(0x0B);
    return s;
}

TEST(CacheFormat, ManyReferencesToOneBigTextStayBounded) {
    const auto few = decodeQuillData(oneTextNamedOften(3));
    ASSERT_TRUE(few);
    EXPECT_EQ(few->creativeGroup.appNames_GP,
              std::vector<std::string>(3, std::string(1 << 16, 'x')));
    // 100 KB of stream naming 1.3 GB of texts.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(decodeQuillData(oneTextNamedOften(20000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(CacheFile, WritesThroughANewFileAndReadsBack) {
    lapline::test::TempDir dir;
    const auto path = dir.path() / "Quill_SettingsFile.quill";
    EXPECT_FALSE(readCacheFile(path));
    ASSERT_TRUE(writeCacheFile(path, appsGraph(3)));
    ASSERT_TRUE(writeCacheFile(path, fixtureGraph()));
    EXPECT_EQ(readCacheFile(path), fixtureGraph());
    // Only the cache file is left: no half-written temporary beside it.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
}

TEST(CacheFile, ANewFileIsThePlayersAloneAndAnOldOneKeepsItsMode) {
    lapline::test::TempDir dir;
    const auto path = dir.path() / "Quill_SettingsFile.quill";
    namespace fs = std::filesystem;
    ASSERT_TRUE(writeCacheFile(path, fixtureGraph()));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(path, shared);
    ASSERT_TRUE(writeCacheFile(path, appsGraph(2)));
    EXPECT_EQ(fs::status(path).permissions(), shared);
}

TEST(CacheFile, AFailedWriteKeepsTheOldFile) {
    lapline::test::TempDir dir;
    const auto path = dir.path() / "cache.quill";
    ASSERT_TRUE(writeCacheFile(path, fixtureGraph()));
    // A folder where the file would go: refused, the folder left alone, nothing left behind.
    const auto blocked = dir.path() / "blocked.quill";
    std::filesystem::create_directories(blocked / "inside");
    std::string error;
    EXPECT_FALSE(writeCacheFile(blocked, appsGraph(2), &error));
    EXPECT_EQ(error, "cannot write " + blocked.string() + ": is not a regular file");
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(readCacheFile(path), fixtureGraph());
    // No folder can be made where a file is.
    EXPECT_FALSE(writeCacheFile(path / "below.quill", fixtureGraph(), &error));
}

TEST(CacheFile, LargeAndOtherFilesReadAsAbsent) {
    lapline::test::TempDir dir;
    const auto big = dir.path() / "big.quill";
    std::ofstream{big};
    std::filesystem::resize_file(big, kMaxCacheFileBytes + 1);
    EXPECT_FALSE(readCacheFile(big));
    EXPECT_FALSE(readCacheFile(dir.path()));  // a folder
    // A FIFO would block its open until a writer came: it reads as absent at once.
    const auto fifo = dir.path() / "Quill_SettingsFile.quill";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto read = std::async(std::launch::async, [&] { return readCacheFile(fifo); });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "reading a FIFO blocked";
        if (const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    }
    EXPECT_FALSE(read.get());
}

}  // namespace
