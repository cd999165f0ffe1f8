// The XML record reader, by both in-memory forms: the bytes as they are (encoding from the
// byte-order mark or the declaration) and the bytes taken as text (the UTF-16 path).
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "sdk/serialization/XmlSerializationExtensions.h"

namespace {

using Serialization::member;

// Nested record for RaceSave::pits, so the reader has to fill a list of records as well as lists
// of plain values.
struct Pit {
    std::string name;
    float time = 0;
    // Pairs each element name with the member it fills; a new field needs its own entry here to be
    // part of the record. Static, so the list is available without a Pit object.
    static constexpr auto serialMembers() {
        return std::tuple{member("name", &Pit::name), member("time", &Pit::time)};
    }
};

// Mixes the field kinds: text, 32- and 64-bit whole numbers, a double, a flag, an id, engine
// structs, an optional and lists of numbers, texts and records.
struct RaceSave {
    std::string driver;
    int laps = 0;
    std::int64_t distance = 0;
    double best = 0;
    bool won = false;
    Serialization::Guid id;
    lapline::Vec3 spawn;
    lapline::Color tint;
    std::optional<int> bonus;
    std::vector<float> times;
    std::vector<std::string> tags;
    std::vector<Pit> pits;
    static constexpr auto serialMembers() {
        return std::tuple{
            member("driver", &RaceSave::driver),     member("laps", &RaceSave::laps),
            member("distance", &RaceSave::distance), member("best", &RaceSave::best),
            member("won", &RaceSave::won),           member("id", &RaceSave::id),
            member("spawn", &RaceSave::spawn),       member("tint", &RaceSave::tint),
            member("bonus", &RaceSave::bonus),       member("times", &RaceSave::times),
            member("tags", &RaceSave::tags),         member("pits", &RaceSave::pits)};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace XmlSerializationExtensions;
    lapline::fuzz::quietLog();
    // Rejecting malformed input is a normal outcome, so SerializationError is swallowed; another
    // exception type escapes and libFuzzer reports it as a crash.
    try {
        XMLDeserialize_ToObject<RaceSave>(lapline::fuzz::bytes(data, size));
    } catch (const Serialization::SerializationError&) {
    }
    // A try block of its own, so the text form still runs when the byte form has thrown on the
    // same input.
    try {
        XMLDeserialize_ToObject<RaceSave>(
            std::optional<std::string_view>(lapline::fuzz::text(data, size)));
    } catch (const Serialization::SerializationError&) {
    }
    return 0;
}
