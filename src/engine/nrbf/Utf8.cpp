/*
 * Copies text while checking it as UTF-8: validSequence() measures the sequence at the current
 * position, and sanitizedUtf8() copies it or puts in a replacement.
 */
#include "engine/nrbf/Utf8.h"

#include <cstdint>

namespace lapline::nrbf {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid sequence at the start of `s`, or 0.
size_t validSequence(std::string_view s) {
    const auto b = [&](size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = b(0);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs a second byte from 90 up to reach U+10000, and F4 one up to 8F to stay within
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off by the end of the text is rejected before
    // its second byte is read.
    if (s.size() < length || b(1) < low || b(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}  // namespace

std::string sanitizedUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = validSequence(bytes.substr(i));
        if (n == 0) {
            text += kReplacement;
            // Only one byte is skipped, so E2 82 41 becomes two replacements followed by "A".
            ++i;
        } else {
            text.append(bytes.substr(i, n));
            i += n;
        }
    }
    return text;
}

}  // namespace lapline::nrbf
