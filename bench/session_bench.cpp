// links: lapline_headless lapline_crosspromo lapline_services_ads
// The whole game played by script: the README's first launch (consent, the garage, level 1
// raced on autopilot, back in the menu) on an empty store, with the game's own maker's
// server. Headless, its downloads are seen at a fixed game time, so the wall time is what the
// game's frames take plus any wait for the loopback server.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "OwnDataFolder.h"
#include "crosspromo/Quill_Ads.h"
#include "engine/files/Folders.h"
#include "engine/prefs/Prefs.h"
#include "headless/PlayScript.h"
#include "headless/ScriptedPlayer.h"
#include "race/Communicator.h"
#include "services/ads/AdNetwork.h"

namespace lapline {
namespace {

std::string firstLaunchScript() {
    std::ifstream in(folders::appData().parent_path() / "scripts/sessions/first_launch.lps");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void BM_FirstLaunchSession(benchmark::State& state) {
    const LevelSet levels = loadShippedLevels();
    const auto commands = parsePlayScript(firstLaunchScript());
    double wall = 0, worst = 0;
    for (auto _ : state) {
        prefs::deleteAll();
        prefs::save();
        std::filesystem::remove(QuillPromo::Quill_Ads::CacheFilePath());
        services::ads::resetAdNetwork();
        Communicator::DestroyInstance();
        std::ostringstream transcript, errors;
        ScriptedRun run;
        run.commands = &commands;
        run.scriptName = "first_launch.lps";
        run.transcript = &transcript;
        run.errors = &errors;
        const auto start = std::chrono::steady_clock::now();
        const int code = runScriptedGame(levels, run);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall += took;
        worst = std::max(worst, took);
        if (code != 0)
            state.SkipWithError(errors.str().c_str());
    }
    state.counters["worst_s"] = worst;
    state.counters["mean_s"] = wall / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstLaunchSession)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lapline

int main(int argc, char** argv) {
    return lapline::bench::runWithOwnDataFolder(argc, argv, "lapline-session-bench");
}
