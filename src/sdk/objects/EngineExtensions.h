#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/files/Resources.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "sdk/serialization/SerialRecord.h"
#include "sdk/serialization/XmlSerializationExtensions.h"

// Vector, colour, text and resource utilities for engine values.
namespace EngineExtensions {

// "x, y, z", each in the general form with at most 7 significant digits ("0.1", "1234567",
// "1.234568E+07", "1E-05"), rounded half away from zero on the float's exact decimal value
// (43647.625 gives "43647.63"); the decimal point is always ".".
std::string ToV3String(lapline::Vec3 v);
// Single-precision number text as ToV3String writes it.
std::string FloatToString(float value);

lapline::Vec3 ZeroY(lapline::Vec3 v);
// The first vector with the height of the second; nothing is rotated.
lapline::Vec3 RotateAroundY(lapline::Vec3 first, lapline::Vec3 second);

// The names from the root down to obj, joined by " > "; empty text for an absent object.
std::string ToStringParentHierarchy(const lapline::SceneObject* obj);

// Absent for absent or empty text; otherwise EF BB BF and the UTF-8 bytes.
std::optional<std::vector<std::uint8_t>> EngineStringToBytes(
    std::optional<std::string_view> source);
// A leading byte-order mark picks the encoding and is dropped (UTF-8, UTF-16 LE or BE, UTF-32
// LE or BE); without one the bytes are UTF-8. Invalid sequences become U+FFFD.
std::string EngineBytesToString(std::span<const std::uint8_t> source);

lapline::Color WithAlpha(lapline::Color color, float alpha);

template <class TIn, class Converter>
auto EngineConvertAll(const std::vector<TIn>& inputList, Converter converter) {
    using TOut = std::remove_cvref_t<std::invoke_result_t<Converter&, const TIn&>>;
    std::vector<TOut> out;
    out.reserve(inputList.size());
    for (const TIn& item : inputList)
        out.push_back(converter(item));
    return out;
}

namespace detail {
void logUnreadable(std::string_view resourcePath, std::string_view typeName,
                   std::string_view reason);
void logNotFound(std::string_view resourcePath);
}  // namespace detail

// A built-in resource as a T: its text (std::string), its bytes (std::vector<std::uint8_t>) or
// a record read from its XML. When there is none, or it is not a T, writes the error
// "Unable to load resource: <path>" and returns absent; the line is written whatever
// errorOnNull holds.
template <class T>
std::optional<T> LoadFromResources(std::string_view resourcePath, bool errorOnNull = true) {
    (void)errorOnNull;
    std::optional<T> loaded;
    if constexpr (std::is_same_v<T, std::string>) {
        loaded = lapline::resources::readText(resourcePath);
    } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
        loaded = lapline::resources::readBytes(resourcePath);
    } else {
        static_assert(Serialization::Record<T>, "resources load as text, bytes or XML records");
        if (const auto bytes = lapline::resources::readBytes(resourcePath)) {
            try {
                loaded = XmlSerializationExtensions::XMLDeserialize_ToObject<T>(
                    std::span<const std::uint8_t>(*bytes));
            } catch (const Serialization::SerializationError& e) {
                detail::logUnreadable(resourcePath, lapline::typeName<T>(), e.what());
            }
        }
    }
    if (!loaded)
        detail::logNotFound(resourcePath);
    return loaded;
}

}  // namespace EngineExtensions
