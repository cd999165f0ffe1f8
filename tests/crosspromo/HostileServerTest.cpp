#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "PromoFixture.h"
#include "crosspromo/SetNativeAd.h"

namespace crosspromo_test {
namespace {

// The largest the process grew to since the peak was last reset, in bytes.
std::uint64_t peakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// Only the scenario's own growth counts: the test process made its large creative before.
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

bool underSanitizers() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// A maker's server that answers everything but sends 4096x4096 creatives slowly, to a game
// that runs 60 s of game time a little faster than real time (as a busy phone would see its
// downloads stretch out), and whose every link is a file on the device.
class HostileServerTest : public PromoTest {};

TEST_F(HostileServerTest, HugeSlowCreativesAndFileLinksCostTheGameNothing) {
    Quill_Data data;
    data.remoteSettings_Quill.creativeGroup = "racing_group";
    data.appsList.gameList.push_back({"Lapline", "file:///etc/passwd", "file:///etc/passwd", {}});
    const auto huge = test::encodePng(4096, 4096);
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
        const std::string path = std::string("/img/") + name + ".png";
        data.appsList.gameList.push_back(
            {name, "file:///etc/passwd", "javascript:alert(1)", {server.url(path)}});
        test::LoopbackServer::Answer slow{200, std::string(huge.begin(), huge.end()), "image/png"};
        slow.pause = std::chrono::milliseconds(40);  // about 1.2 s a creative
        server.answer(path, slow);
        data.creativeGroup.appNames_GP.push_back(name);
    }
    server.answer(kRemoteSettingsPath, json_record::toJson(data.remoteSettings_Quill).dump());
    server.answer(kCreativeGroupPath, json_record::toJson(data.creativeGroup).dump());
    server.answer(kAppsListPath, json_record::toJson(data.appsList).dump());
    writeContent("config/net.json", R"({"connectTimeoutSeconds": 10, "totalTimeoutSeconds": 30})");

    resetPeakResident();
    const std::uint64_t before = peakResident();
    Manager m = addManager(world);
    m.object->setActive(true);  // consent
    const int most = m.settings->maxLimit_IconCached_Ads + 1;
    int mostInFlight = 0;
    size_t mostPixelBytes = 0;
    while (world.time().gameTime < 60) {
        world.runFrame(kFrame);
        // 60 s of game time in about 7.5 s.
        std::this_thread::sleep_for(std::chrono::microseconds(2000));
        mostInFlight = std::max(mostInFlight, m.settings->downloadsInFlight());
        ASSERT_LE(
            static_cast<int>(m.settings->iconCached_Ads.size()) + m.settings->downloadsInFlight(),
            most);
        size_t pixelBytes = m.settings->texture_ ? m.settings->texture_->pixels.size() : 0;
        for (const auto& ad : m.settings->iconCached_Ads)
            pixelBytes += ad.texture ? ad.texture->pixels.size() : 0;
        mostPixelBytes = std::max(mostPixelBytes, pixelBytes);
    }
    ASSERT_TRUE(m.settings->isInitialized) << m.settings->error_;
    EXPECT_GE(m.settings->iconCached_Ads.size(), 1u) << "some creatives arrived";
    for (const auto& ad : m.settings->iconCached_Ads) {
        EXPECT_LE(ad.texture->width, Quill_Settings::kMaxCreativeSide);
        EXPECT_LE(ad.texture->height, Quill_Settings::kMaxCreativeSide);
    }
    EXPECT_LE(mostInFlight, most);
    EXPECT_LE(mostPixelBytes, 16u << 20);
    const std::uint64_t grew = peakResident() - before;
    std::printf("in flight at most %d, pixels kept at most %zu bytes, the process grew %.1f MB\n",
                mostInFlight, mostPixelBytes, static_cast<double>(grew) / 1e6);
    if (!underSanitizers()) {
        EXPECT_LT(peakResident(), 128u * 1000 * 1000);
    }

    // Every link of the records is a file or a script: none is opened, each refusal is said.
    log.clear();
    m.settings->ShowNewGameAd();
    m.ads->OpenByFunction();
    EXPECT_TRUE(device::openedUrls().empty());
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Quill_Settings.ShowNewGameAd: not opening \"file:///etc/passwd\": "
                             "only https, http, market and itms-apps links are opened"));
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Quill_Ads.OpenByFunction: not opening \"file:///etc/passwd\": "
                             "only https, http, market and itms-apps links are opened"));
    EXPECT_EQ(prefs::getString("RateURL", ""), "file:///etc/passwd") << "stored as given";
}

}  // namespace
}  // namespace crosspromo_test
