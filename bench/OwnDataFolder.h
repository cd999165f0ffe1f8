#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "engine/files/Folders.h"
#include "engine/prefs/SettingsStore.h"

namespace lapline::bench {

// A new folder in the system's temporary folder, for a benchmark's own files; the benchmark
// removes it.
inline std::filesystem::path tempFolder() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lapline-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Runs the registered benchmarks on a data folder of their own, removed afterwards, so they
// keep off the player's saves.
inline int runWithOwnDataFolder(int argc, char** argv, const std::string& name) {
    const auto dir =
        std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    folders::setPersistentData(dir);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SettingsStore::resetShared();
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}

}  // namespace lapline::bench
