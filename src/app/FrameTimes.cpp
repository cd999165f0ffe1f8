#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace lapline::app {

std::string FrameTimes::summary() const {
    if (times_.empty())
        return {};
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double fraction) {
        const auto k = static_cast<size_t>(fraction * static_cast<double>(sorted.size() - 1));
        return sorted[k] * 1000.0;
    };
    char text[96];
    std::snprintf(text, sizeof text, "median %.1f ms, 1 %% of frames slower than %.1f ms", at(0.5),
                  at(0.99));
    return text;
}

}  // namespace lapline::app
