#include "sdk/objects/EngineExtensions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/core/NumberText.h"
#include "sdk/serialization/TextEncoding.h"

namespace EngineExtensions {

namespace Text = Serialization::TextEncoding;

namespace {

constexpr int kSignificantDigits = 7;

// A value as significant digits (no leading zero) and the power of ten of the first one.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The float's exact decimal value rounded to seven significant digits, a tie away from zero:
// a double holds every float exactly, and 120 digits after the point hold all of its digits.
Decimal roundedExactly(float magnitude) {
    char exact[160];
    const auto [end, ec] =
        lapline::toChars(exact, exact + sizeof exact, static_cast<double>(magnitude),
                         std::chars_format::scientific, 120);
    const std::string_view text(exact, static_cast<size_t>(ec == std::errc() ? end - exact : 0));
    const size_t e = text.find('e');
    Decimal d;
    d.exponent = std::atoi(text.data() + e + 1);
    std::string all = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    const bool up = all[kSignificantDigits] >= '5';
    d.digits = all.substr(0, kSignificantDigits);
    if (up) {
        int i = kSignificantDigits - 1;
        for (; i >= 0 && d.digits[static_cast<size_t>(i)] == '9'; --i)
            d.digits[static_cast<size_t>(i)] = '0';
        if (i >= 0) {
            ++d.digits[static_cast<size_t>(i)];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            d.digits.pop_back();
            ++d.exponent;
        }
    }
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

}  // namespace

std::string FloatToString(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f)
        return "0";  // negative zero too
    const Decimal d = roundedExactly(std::fabs(value));
    std::string text = value < 0 ? "-" : "";
    const auto n = static_cast<int>(d.digits.size());
    if (d.exponent < -4 || d.exponent >= kSignificantDigits) {
        text += d.digits[0];
        if (n > 1)
            text += "." + d.digits.substr(1);
        const std::string power = std::to_string(std::abs(d.exponent));
        return text + (d.exponent < 0 ? "E-" : "E+") + (power.size() < 2 ? "0" : "") + power;
    }
    if (d.exponent < 0)
        return text + "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
    const int whole = d.exponent + 1;
    if (n <= whole)
        return text + d.digits + std::string(static_cast<size_t>(whole - n), '0');
    return text + d.digits.substr(0, static_cast<size_t>(whole)) + "." +
           d.digits.substr(static_cast<size_t>(whole));
}

std::string ToV3String(lapline::Vec3 v) {
    return FloatToString(v.x) + ", " + FloatToString(v.y) + ", " + FloatToString(v.z);
}

lapline::Vec3 ZeroY(lapline::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

lapline::Vec3 RotateAroundY(lapline::Vec3 first, lapline::Vec3 second) {
    return {first.x, second.y, first.z};
}

std::string ToStringParentHierarchy(const lapline::SceneObject* obj) {
    if (!obj)
        return {};
    std::vector<const lapline::SceneObject*> chain;
    for (const lapline::Transform* t = &obj->transform(); t; t = t->parent())
        chain.push_back(&t->sceneObject());
    // Root first; a part is joined with " > " only once the text so far is not empty.
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!text.empty())
            text += " > ";
        text += (*it)->name();
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> EngineStringToBytes(
    std::optional<std::string_view> source) {
    if (!source || source->empty())
        return std::nullopt;
    const std::string text = Text::decodeUtf8(
        std::span(reinterpret_cast<const std::uint8_t*>(source->data()), source->size()));
    std::vector<std::uint8_t> bytes{0xEF, 0xBB, 0xBF};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::string EngineBytesToString(std::span<const std::uint8_t> source) {
    auto startsWith = [&](std::initializer_list<std::uint8_t> mark) {
        return source.size() >= mark.size() && std::equal(mark.begin(), mark.end(), source.begin());
    };
    // UTF-32 LE before UTF-16 LE: its mark begins with the other's.
    if (startsWith({0xFF, 0xFE, 0x00, 0x00}))
        return Text::decodeUtf32(source.subspan(4), false);
    if (startsWith({0x00, 0x00, 0xFE, 0xFF}))
        return Text::decodeUtf32(source.subspan(4), true);
    if (startsWith({0xEF, 0xBB, 0xBF}))
        return Text::decodeUtf8(source.subspan(3));
    if (startsWith({0xFF, 0xFE}))
        return Text::decodeUtf16(source.subspan(2), false);
    if (startsWith({0xFE, 0xFF}))
        return Text::decodeUtf16(source.subspan(2), true);
    return Text::decodeUtf8(source);
}

lapline::Color WithAlpha(lapline::Color color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

namespace detail {

void logUnreadable(std::string_view resourcePath, std::string_view typeName,
                   std::string_view reason) {
    lapline::log::warning("Resource " + std::string(resourcePath) + " is not a " +
                          std::string(typeName) + ": " + std::string(reason));
}

void logNotFound(std::string_view resourcePath) {
    lapline::log::error("Unable to load resource: " + std::string(resourcePath));
}

}  // namespace detail

}  // namespace EngineExtensions
