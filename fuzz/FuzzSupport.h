#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

// What every fuzz target shares.
namespace lapline::fuzz {

// Readers log what they refuse; millions of those lines would only slow the run.
inline void quietLog() {
    static const bool quiet = [] {
        log::setStandardErrorEnabled(false);
        return true;
    }();
    (void)quiet;
}

inline std::string_view text(const std::uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, size_t size) {
    return {data, size};
}

}  // namespace lapline::fuzz
