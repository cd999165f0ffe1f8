#include "sdk/serialization/TextEncoding.h"

namespace Serialization::TextEncoding {

namespace {

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

char32_t nextCodePoint(std::string_view text, size_t& pos, bool& valid) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    valid = false;
    if (lead < 0x80) {
        ++pos;
        valid = true;
        return lead;
    }
    // Well-formed sequences as the Unicode standard tables them; the bounds of the second byte
    // exclude overlong forms, surrogates and values past U+10FFFF.
    int continuation = 0;
    char32_t cp = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F;
    } else {
        ++pos;
        return kReplacement;
    }
    size_t next = pos + 1;
    for (int k = 0; k < continuation; ++k, ++next) {
        if (next >= text.size()) {
            pos = next;
            return kReplacement;
        }
        const auto byte = static_cast<unsigned char>(text[next]);
        if (byte < low || byte > high) {
            pos = next;
            return kReplacement;
        }
        cp = (cp << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    pos = next;
    valid = true;
    return cp;
}

bool isValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        nextCodePoint(text, pos, valid);
        if (!valid)
            return false;
    }
    return true;
}

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        units += nextCodePoint(text, pos, valid) >= 0x10000 ? 2 : 1;
    }
    return units;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || isSurrogate(cp))
        cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string decodeUtf8(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        const size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos, valid);
        if (valid)
            out.append(text.substr(start, pos - start));
        else
            appendUtf8(out, cp);
    }
    return out;
}

std::string decodeUtf16(std::span<const std::uint8_t> bytes, bool bigEndian) {
    auto unit = [&](size_t i) -> char32_t {
        return bigEndian ? (bytes[i] << 8) | bytes[i + 1] : (bytes[i + 1] << 8) | bytes[i];
    };
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, isSurrogate(u) ? kReplacement : u);
    }
    if (i < bytes.size())
        appendUtf8(out, kReplacement);
    return out;
}

std::string decodeUtf32(std::span<const std::uint8_t> bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
            const std::uint8_t b = bytes[i + (bigEndian ? k : 3 - k)];
            cp = (cp << 8) | b;
        }
        appendUtf8(out, cp);
    }
    if (i < bytes.size())
        appendUtf8(out, kReplacement);
    return out;
}

std::vector<std::uint8_t> encodeUtf16(std::string_view text, bool bigEndian) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2);
    auto put = [&](char32_t unit) {
        const auto low = static_cast<std::uint8_t>(unit & 0xFF);
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        const char32_t cp = nextCodePoint(text, pos, valid);
        if (cp >= 0x10000) {
            put(0xD800 + ((cp - 0x10000) >> 10));
            put(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(cp);
        }
    }
    return out;
}

}  // namespace Serialization::TextEncoding
