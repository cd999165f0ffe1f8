#pragma once

#include <optional>

namespace lapline {

// A level's best finish so far, kept in the settings store as "BestTime<n>" (seconds) and
// "BestPlace<n>" (1 is a win) for level n; each is absent until a race of the level finishes.
struct LevelRecord {
    std::optional<float> time;
    std::optional<int> place;

    static LevelRecord of(int level);
    // A finish of the level: the time and the place are each kept where they beat the
    // stored ones (no save).
    static void finished(int level, float seconds, int place);
};

}  // namespace lapline
