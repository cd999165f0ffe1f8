#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AppendFile.h"

namespace lapline::services {

// One call a service client received.
struct AnalyticsCall {
    std::string service;  // "Firebase", "Crashlytics", "Facebook", "GameAnalytics", "AppsFlyer"
    std::string call;
    nlohmann::ordered_json arguments;  // an object, arguments in call order
    std::thread::id thread;            // in memory only
};

// Every call the service clients receive: one JSON line per call in a file (appended with a
// single write, so a crash loses at most the line being written) and the latest calls in
// memory. A file past kFileLimit is kept as "<name>.1" and a new one begun. A file that is not a
// regular file (a FIFO, a device) is not written; the calls are kept in memory only.
// Safe from any thread.
class AnalyticsCallLog {
public:
    static constexpr size_t kMemoryLimit = 10000;
    static constexpr std::uintmax_t kFileLimit = 4 * 1024 * 1024;
    static constexpr char kDefaultFileName[] = "analytics.jsonl";

    AnalyticsCallLog() = default;
    ~AnalyticsCallLog();
    AnalyticsCallLog(const AnalyticsCallLog&) = delete;
    AnalyticsCallLog& operator=(const AnalyticsCallLog&) = delete;

    void record(std::string service, std::string call, nlohmann::ordered_json arguments = {});

    std::vector<AnalyticsCall> calls() const;
    std::vector<AnalyticsCall> calls(std::string_view service) const;
    // Forgets the calls kept in memory; the file keeps them.
    void clear();

    // Appends to this file from now on. Until one is set, the first record opens
    // kDefaultFileName in the persistent data folder.
    void setFile(std::filesystem::path path);
    // Closes the file; the next record opens the default one again.
    void resetFile();
    std::optional<std::filesystem::path> file() const;

    // The JSON line written for a call, without its line end.
    static std::string line(const AnalyticsCall& call);

private:
    void openLocked(const std::filesystem::path& path);
    void closeLocked();

    mutable std::mutex mutex_;
    std::deque<AnalyticsCall> calls_;
    std::optional<std::filesystem::path> path_;
    AppendFile file_;
    bool fileFailed_ = false;
};

}  // namespace lapline::services
