// links: lapline_scenes lapline_ads lapline_services_ads lapline_engine_render lapline_engine_ui
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "ads/AdsManager.h"
#include "ads/MediationScript.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/files/Folders.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiDrawing.h"
#include "race/Communicator.h"
#include "scenes/AdsObject.h"
#include "scenes/LevelScene.h"
#include "services/ads/AdNetwork.h"

namespace lapline {
namespace {

namespace ads = services::ads;

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the benchmark's settings store and logs out of the player's data folder.
void useScratchData() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() /
                 ("lapline-ads-bench-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(d);
        folders::setPersistentData(d);
        log::setStandardErrorEnabled(false);
        return d;
    }();
    (void)dir;
}

ads::AdsSettings benchSettings() {
    ads::AdsSettings s = ads::AdsSettings::load();
    s.banner.adUnits = {"banner"};
    s.interstitial.adUnits = {"interstitial"};
    s.rewarded.adUnits = {"rewarded"};
    return s;
}

void storeIdentifiers() {
    prefs::setString("AndriodBanner", "banner");
    prefs::setString("AndriodInterstitial", "interstitial");
    prefs::setString("AndroidRewarded", "rewarded");
}

class EmptyFrameHook : public Component {
protected:
    void onFrame() override { benchmark::ClobberMemory(); }
};

// The mediation component's every-frame poll, its 5 s checks included, against components
// that do nothing: the difference is the component's own cost per frame.
void MediationPerFrame(benchmark::State& state) {
    useScratchData();
    const bool mediation = state.range(1) != 0;
    const auto count = static_cast<int>(state.range(0));
    ads::resetAdNetwork(benchSettings());
    storeIdentifiers();
    World world;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.createObject();
        if (mediation)
            o.addComponent<MediationScript>();
        else
            o.addComponent<EmptyFrameHook>();
    }
    for (int i = 0; i < 600; ++i)  // initialised, first checks done, ads loaded
        world.runFrame(kFrame);
    for (auto _ : state)
        world.runFrame(kFrame);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ads::resetAdNetwork(benchSettings());
}
BENCHMARK(MediationPerFrame)
    ->ArgsProduct({{1000}, {0, 1}})
    ->ArgNames({"components", "mediation"})
    ->Unit(benchmark::kMicrosecond);

// Frames of a race level at 60 fps around an interstitial that is shown and then closed by a
// click: the longest frame of the ones where the ad opens or closes, and of the others.
// Headless: the frames hold no drawing.
void ShowAndCloseInterstitial(benchmark::State& state) {
    useScratchData();
    device::setHeadless(false);  // the ad stays up until clicked
    ads::resetAdNetwork(benchSettings());
    prefs::deleteAll();
    storeIdentifiers();
    Communicator::DestroyInstance();
    World world;
    world.addSystem<Input>();
    // Drawn off-screen at full HD, as a window would be, when GL is there.
    RenderSystem* renderer = nullptr;
    if (state.range(0) != 0) {
        std::string error;
        auto context = OffscreenContext::create({1920, 1080}, &error);
        if (!context) {
            state.SkipWithError(("no off-screen GL: " + error).c_str());
            return;
        }
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        addUiLayer(*renderer);
    }
    registerScenes(world, loadShippedLevels(), RaceSetup{});
    world.loadSceneNow(2);
    buildAdsObject(world).setActive(true);
    auto* mediation = AdsManager::instance->admobscript.get();

    // Frames paced at 60 a second, as a player sees them: the ads package's own work (the
    // creative's decode) runs beside the frames as it would.
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    auto timedFrame = [&] {
        std::this_thread::sleep_until(next);
        next += std::chrono::microseconds(16667);
        const auto start = Clock::now();
        world.runFrame(kFrame);
        if (renderer)
            renderer->finish();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    // The first show of a run also pays what is made once (the picture's upload, the
    // glyphs of the ad's text sizes when drawn); it is reported on its own.
    double firstShow = 0, worstLaterShow = 0;
    std::vector<double> others;
    bool first = true;
    for (auto _ : state) {
        for (int i = 0; i < 1200 && !mediation->InterstitialLoaded(); ++i)
            timedFrame();
        if (!mediation->InterstitialLoaded()) {
            state.SkipWithError("no interstitial loaded");
            break;
        }
        for (int i = 0; i < 30; ++i)
            others.push_back(timedFrame());
        AdsManager::instance->ShowInterstitial();
        const double open = timedFrame();
        for (int i = 0; i < 200; ++i)  // past the close button's countdown
            others.push_back(timedFrame());
        ads::adNetwork().clickClose();
        const double close = timedFrame();
        for (int i = 0; i < 30; ++i)
            others.push_back(timedFrame());
        (first ? firstShow : worstLaterShow) =
            std::max({first ? firstShow : worstLaterShow, open, close});
        first = false;
    }
    std::sort(others.begin(), others.end());
    state.counters["first_show_frame_us"] = firstShow;
    state.counters["worst_later_open_close_frame_us"] = worstLaterShow;
    state.counters["median_other_frame_us"] = others.empty() ? 0 : others[others.size() / 2];
    state.counters["worst_other_frame_us"] = others.empty() ? 0 : others.back();
    device::setHeadless(true);
    Communicator::DestroyInstance();
}
BENCHMARK(ShowAndCloseInterstitial)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("drawn")
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lapline

BENCHMARK_MAIN();
