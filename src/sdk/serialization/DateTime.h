#pragma once

#include <chrono>
#include <cstdint>

namespace Serialization {

enum class DateTimeKind { Unspecified, Utc, Local };

// A calendar reading in ticks of 100 ns since midnight, 1 January of year 1, with the kind of
// clock it was read from. Years 1 to 9999.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 end
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    // Raises std::out_of_range for ticks outside 0 ... kMaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Raises std::out_of_range for a date outside the calendar's range.
    static DateTime fromCivil(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime fromTimePoint(std::chrono::system_clock::time_point time);  // UTC
    static DateTime utcNow();
    static DateTime now();  // local

    std::int64_t ticks() const { return ticks_; }
    DateTimeKind kind() const { return kind_; }

    // Unspecified counts as local time here ...
    DateTime toUniversalTime() const;
    // ... and as UTC here, as a clock reading of unknown kind usually is.
    DateTime toLocalTime() const;

    friend constexpr bool operator==(const DateTime&, const DateTime&) = default;

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Serialization
