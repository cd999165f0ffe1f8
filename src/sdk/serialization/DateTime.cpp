#include "sdk/serialization/DateTime.h"

#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace Serialization {

namespace {

constexpr std::int64_t kTicksPerDay = 86'400 * DateTime::kTicksPerSecond;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Days from 1970-01-01 in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The local clock's rule at a UTC instant: how far east of UTC it is, and whether that is
// daylight-saving time.
struct LocalRule {
    std::int64_t offsetTicks = 0;
    bool daylight = false;
};

LocalRule localRuleAt(std::int64_t utcTicks) {
    const std::time_t t = static_cast<std::time_t>(
        floorDiv(utcTicks - DateTime::kUnixEpochTicks, DateTime::kTicksPerSecond));
    std::tm local{};
    if (!localtime_r(&t, &local))
        return {};
    return {static_cast<std::int64_t>(local.tm_gmtoff) * DateTime::kTicksPerSecond,
            local.tm_isdst > 0};
}

std::int64_t localOffsetTicks(std::int64_t utcTicks) {
    return localRuleAt(utcTicks).offsetTicks;
}

// The UTC instant of a local reading. A reading the clock shows twice (the hour after daylight
// saving ends) is taken as standard time, and one it skips (the hour when it starts) with the
// standard offset, as the runtime the stored values come from does.
std::int64_t utcOfLocal(std::int64_t local) {
    // A day either side brackets the transition, if any: its two rules are the candidates.
    const LocalRule before = localRuleAt(local - kTicksPerDay);
    const LocalRule after = localRuleAt(local + kTicksPerDay);
    std::optional<LocalRule> shown, shownStandard;
    for (const LocalRule& rule : {before, after}) {
        if (localRuleAt(local - rule.offsetTicks).offsetTicks != rule.offsetTicks)
            continue;
        shown = rule;
        if (!rule.daylight)
            shownStandard = rule;
    }
    if (shownStandard)
        return local - shownStandard->offsetTicks;
    if (shown)
        return local - shown->offsetTicks;
    const LocalRule& standard = before.daylight && !after.daylight ? after : before;
    return local - standard.offsetTicks;
}

bool isLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

std::int64_t clampTicks(std::int64_t ticks) {
    return ticks < 0 ? 0 : ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > kMaxTicks)
        throw std::out_of_range("date-time ticks out of range: " + std::to_string(ticks));
}

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                             DateTimeKind kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59) {
        throw std::out_of_range("date-time field out of range");
    }
    const std::int64_t days =
        daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = hour * 3600 + minute * 60 + second;
    return DateTime(kUnixEpochTicks + days * kTicksPerDay + seconds * kTicksPerSecond, kind);
}

DateTime DateTime::fromTimePoint(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return DateTime(kUnixEpochTicks + floorDiv(sinceEpoch, 100), DateTimeKind::Utc);
}

DateTime DateTime::utcNow() {
    return fromTimePoint(std::chrono::system_clock::now());
}

DateTime DateTime::now() {
    return utcNow().toLocalTime();
}

DateTime DateTime::toUniversalTime() const {
    if (kind_ == DateTimeKind::Utc)
        return *this;
    return DateTime(clampTicks(utcOfLocal(ticks_)), DateTimeKind::Utc);
}

DateTime DateTime::toLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    return DateTime(clampTicks(ticks_ + localOffsetTicks(ticks_)), DateTimeKind::Local);
}

}  // namespace Serialization
