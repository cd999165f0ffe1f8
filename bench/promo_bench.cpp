// links: lapline_crosspromo lapline_engine_net lapline_services_promo PkgConfig::HTTPLIB
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "OwnDataFolder.h"
#include "crosspromo/QuillCacheFile.h"
#include "crosspromo/QuillCacheFormat.h"
#include "engine/core/World.h"
#include "engine/net/WebRequests.h"
#include "services/promo/MakerServer.h"
// The server that never answers.
#include "../tests/support/LoopbackServer.h"

namespace {

using namespace lapline;
using Clock = std::chrono::steady_clock;

// A loopback GET started at the start of a frame of a 60 frames-a-second loop: in which frame
// its task could go on. Frames run every 16.7 ms of wall time, the poll in each.
void LoopbackGetFrames(benchmark::State& state) {
    const auto folder = bench::tempFolder();
    std::ofstream(folder / "AppsList.txt") << std::string(2000, 'x');
    services::MakerServer server(folder);
    World world;
    auto& web = world.addSystem<net::WebRequests>();
    constexpr auto kFrame = std::chrono::microseconds(16667);
    int worst = 0;
    double total = 0;
    for (auto _ : state) {
        net::WebRequest request = web.get(server.baseUrl() + "/AppsList.txt");
        int frames = 0;
        auto next = Clock::now();
        while (!request.done()) {
            world.runFrame(1.0f / 60.0f);
            ++frames;
            next += kFrame;
            std::this_thread::sleep_until(next);
        }
        if (!request.succeeded())
            state.SkipWithError(request.error().c_str());
        worst = std::max(worst, frames);
        total += frames;
    }
    state.counters["frames_mean"] = total / static_cast<double>(state.iterations());
    state.counters["frames_max"] = worst;
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoopbackGetFrames)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's poll of the web client with six requests in flight (their server never
// answers, so they stay in flight).
void PollSixInFlight(benchmark::State& state) {
    const test::StalledServer stalled;
    const std::string url = stalled.url("/x");

    net::WebRequestSettings settings;
    settings.totalTimeoutSeconds = 600;
    net::WebRequests web(settings);
    std::vector<net::WebRequest> requests;
    for (int i = 0; i < 6; ++i)
        requests.push_back(web.get(url));
    // Connected and sent: from here on each poll finds them waiting for an answer.
    for (int i = 0; i < 50; ++i) {
        web.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (auto _ : state)
        web.poll();
    if (web.inFlight() != 6)
        state.SkipWithError("the requests did not stay in flight");
}
BENCHMARK(PollSixInFlight)->Unit(benchmark::kMicrosecond);

QuillPromo::Quill_Data fiftyApps() {
    QuillPromo::Quill_Data data;
    data.remoteSettings_Quill.admobGPBanner = "ca-app-pub-0000000000000000/4000000002";
    data.remoteSettings_Quill.creativeGroup = "racing_group";
    for (int i = 0; i < 50; ++i) {
        const std::string n = std::to_string(i);
        data.appsList.gameList.push_back(
            {"App number " + n,
             "https://play.google.com/store/apps/details?id=com.example.app" + n + "&hl=en",
             "https://apps.apple.com/app/id10000000" + n,
             {"http://127.0.0.1:8080/creatives/app" + n + "/icon1.png",
              "http://127.0.0.1:8080/creatives/app" + n + "/icon2.png"}});
        data.creativeGroup.appNames_GP.push_back("App number " + n);
        if (i % 2)
            data.creativeGroup.appNames_IOS.push_back("App number " + n);
    }
    return data;
}

// Writing the cache file of a 50-app list: encoding, a new file beside the old one (not
// flushed to the disk) and the rename over it.
void WriteCacheFile50Apps(benchmark::State& state) {
    const auto folder = bench::tempFolder();
    const auto path = folder / "Quill_SettingsFile.quill";
    const auto data = fiftyApps();
    for (auto _ : state) {
        if (!QuillPromo::writeCacheFile(path, data))
            state.SkipWithError("the cache file was not written");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(WriteCacheFile50Apps)->Unit(benchmark::kMicrosecond);

// Reading it back: the file, the stream and the records.
void ReadCacheFile50Apps(benchmark::State& state) {
    const auto folder = bench::tempFolder();
    const auto path = folder / "Quill_SettingsFile.quill";
    QuillPromo::writeCacheFile(path, fiftyApps());
    for (auto _ : state) {
        auto data = QuillPromo::readCacheFile(path);
        if (!data)
            state.SkipWithError("the cache file did not read");
        benchmark::DoNotOptimize(data);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ReadCacheFile50Apps)->Unit(benchmark::kMicrosecond);

// The two halves of the file's cost without the disk.
void EncodeDecode50Apps(benchmark::State& state) {
    const auto data = fiftyApps();
    for (auto _ : state) {
        auto bytes = QuillPromo::encodeQuillData(data);
        auto back = QuillPromo::decodeQuillData(bytes);
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(EncodeDecode50Apps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
