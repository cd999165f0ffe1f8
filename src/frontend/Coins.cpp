#include "frontend/Coins.h"

#include <algorithm>
#include <limits>

#include "frontend/StoredSettings.h"

namespace lapline::coins {

std::int32_t balance() {
    return stored::read(stored::scores);
}

std::int32_t add(std::int32_t delta) {
    // Held to the int32 range: a balance never wraps round.
    using Limits = std::numeric_limits<std::int32_t>;
    const auto sum = static_cast<std::int64_t>(balance()) + delta;
    const auto now =
        static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    stored::write(stored::scores, now);
    return now;
}

}  // namespace lapline::coins
