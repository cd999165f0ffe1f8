#pragma once

#include <map>
#include <string>

namespace lapline::services::ads {

// A banner's size in density-independent pixels.
struct AdSize {
    int width = 320;
    int height = 50;
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom };

enum class Gender { Unknown, Male, Female };

// Arguments every ad event carries; the ones with a message add it.
struct EventArgs {};
struct AdFailedToLoadEventArgs : EventArgs {
    std::string message;
};
struct AdErrorEventArgs : EventArgs {
    std::string message;
};
// What a rewarded ad grants once it has been watched far enough.
struct Reward : EventArgs {
    std::string type;
    double amount = 0;
};

enum class AdapterStatus { NotReady, Ready };

// What the package reports when its initialisation completes: one entry per adapter.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapters;
};

}  // namespace lapline::services::ads
