#include "sdk/extensions/ValueExtensions.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <mutex>
#include <random>

namespace TovarnSDKSlim::ExtensionMethods {

namespace {

// Ticks (100 ns) from 1 January of year 1 to the Unix epoch.
constexpr int64_t kTicksAtUnixEpoch = 621355968000000000;

// The local date-time as 100 ns ticks since midnight of 1 January of year 1.
int64_t localTicks() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(now.time_since_epoch()).count() / 100;
    return kTicksAtUnixEpoch + sinceEpoch + static_cast<int64_t>(local.tm_gmtoff) * 10'000'000;
}

}  // namespace

float RoundHalfToEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;  // exact for every float
    float nearest = below;
    if (fraction > 0.5f || (fraction == 0.5f && std::fmod(below, 2.0f) != 0.0f))
        nearest = below + 1.0f;
    // A negative value that rounds to zero keeps its sign, as the arithmetic's own rounding.
    return std::copysign(nearest, value);
}

lapline::Vec3 Round(lapline::Vec3 i_Vector3) {
    auto two = [](float c) { return RoundHalfToEven(c * 100.0f) / 100.0f; };
    return {two(i_Vector3.x), two(i_Vector3.y), two(i_Vector3.z)};
}

std::string GetUniqueHash() {
    static std::mutex syncLock;
    static std::mt19937 random(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    const std::lock_guard lock(syncLock);
    std::uniform_int_distribution<int64_t> draw(std::numeric_limits<int32_t>::min(),
                                                int64_t{std::numeric_limits<int32_t>::max()} - 1);
    const auto r = static_cast<uint32_t>(static_cast<int32_t>(draw(random)));
    const auto t = static_cast<uint64_t>(localTicks());
    const uint32_t h = static_cast<uint32_t>(t) ^ static_cast<uint32_t>(t >> 32);
    return std::to_string(static_cast<int32_t>(r * h));  // 32-bit wrap-around
}

}  // namespace TovarnSDKSlim::ExtensionMethods
