#include "engine/core/Quote.h"

#include <cstdio>

namespace lapline {

namespace {

// Length of the valid UTF-8 sequence at text[pos], or 0 when it is not one.
size_t utf8Length(std::string_view text, size_t pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char b = byte(pos);
    size_t length = 0;
    unsigned char min = 0x80, max = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        if (b == 0xE0)
            min = 0xA0;  // overlong
        if (b == 0xED)
            max = 0x9F;  // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        if (b == 0xF0)
            min = 0x90;
        if (b == 0xF4)
            max = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > text.size() || byte(pos + 1) < min || byte(pos + 1) > max)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF)
            return 0;
    }
    return length;
}

// U+0080 to U+009F: terminals may act on them as on ESC sequences.
bool isC1Control(std::string_view text, size_t pos) {
    return static_cast<unsigned char>(text[pos]) == 0xC2 &&
           static_cast<unsigned char>(text[pos + 1]) <= 0x9F;
}

}  // namespace

std::string quote(std::string_view text) {
    return '"' + escape(text) + '"';
}

std::string escape(std::string_view text) {
    std::string out;
    for (size_t pos = 0; pos < text.size();) {
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\t') {
            out += "\\t";
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else if (const size_t n = b >= 0x80 ? utf8Length(text, pos) : 0;
                   n > 0 && !isC1Control(text, pos)) {
            out.append(text.substr(pos, n));
            pos += n;
            continue;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
        ++pos;
    }
    return out;
}

}  // namespace lapline
