// links: lapline_engine_core lapline_engine_prefs
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "OwnDataFolder.h"
#include "engine/core/World.h"
#include "engine/prefs/SettingsStore.h"

namespace {

using namespace lapline;

class EmptyFrameHook : public Component {
protected:
    void onFrame() override { benchmark::ClobberMemory(); }
};

// One frame of the whole loop with N components whose every-frame hook does nothing.
void FrameLoop(benchmark::State& state) {
    World world;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        world.createObject().addComponent<EmptyFrameHook>();
    world.runFrame(1.0f / 60.0f);
    for (auto _ : state)
        world.runFrame(1.0f / 60.0f);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A save of 40 changed keys (ints, floats and strings) to the SQLite store.
void SaveFortyKeys(benchmark::State& state) {
    const auto dir = bench::tempFolder();
    {
        SettingsStore store(dir / "settings.sqlite");
        int round = 0;
        for (auto _ : state) {
            ++round;
            for (int k = 0; k < 40; ++k) {
                const std::string key = "key" + std::to_string(k);
                switch (k % 3) {
                    case 0:
                        store.setInt(key, round * k);
                        break;
                    case 1:
                        store.setFloat(key, static_cast<float>(round) / (k + 1));
                        break;
                    default:
                        store.setString(key, "value " + std::to_string(round));
                        break;
                }
            }
            if (!store.save())
                state.SkipWithError("save failed");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(SaveFortyKeys)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly();

// A car purchase as the menu makes it, on a store of a game played a while (40 keys): one
// transaction that reads the stored balance and ownership and writes balance, "carPurchased"
// and ownership. Bought and given back in turn, so every round writes.
void PurchaseTransaction(benchmark::State& state) {
    const auto dir = bench::tempFolder();
    {
        SettingsStore store(dir / "settings.sqlite");
        for (int k = 0; k < 37; ++k)
            store.setInt("key" + std::to_string(k), k);
        store.setInt("scores", 1000000);
        if (!store.save())
            state.SkipWithError("save failed");
        using Entries = std::vector<SettingsStore::Entry>;
        for (auto _ : state) {
            const auto outcome =
                store.saveWith([](const SettingsStore::Stored& now) -> SettingsStore::Decision {
                    const std::int32_t coins = now.getInt("scores");
                    const bool owned = now.getInt("purchaseState5") != 0;
                    const std::int32_t after = owned ? coins + 10000 : coins - 10000;
                    return Entries{{"scores", after},
                                   {"carPurchased", after},
                                   {"purchaseState5", owned ? 0 : 1}};
                });
            if (outcome != SettingsStore::Outcome::Written)
                state.SkipWithError("the purchase was not written");
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(PurchaseTransaction)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
