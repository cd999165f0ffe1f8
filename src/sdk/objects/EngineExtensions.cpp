#include "sdk/objects/EngineExtensions.h"

#include <string_view>

#include "engine/text/InvariantNumbers.h"
#include "sdk/serialization/TextEncoding.h"

namespace EngineExtensions {

namespace Text = Serialization::TextEncoding;

// float.ToString() keeps seven significant digits.
std::string FloatToString(float value) {
    return lapline::invariant::formatGeneral(value, 7);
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
