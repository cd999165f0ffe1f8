// Numbers read from text as the maker's runtime reads them (stored settings, decimals), and
// doubles written back: any text is a number or a refusal, never a crash; the first 8 bytes as
// a double always print, and a decimal that parses prints and reads back as itself.
#include <cstring>
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/text/InvariantNumbers.h"
#include "frontend/Decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    namespace inv = lapline::invariant;
    const std::string_view input = lapline::fuzz::text(data, size);
    (void)inv::parseInt32(input);
    (void)inv::parseSingle(input);
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        if (inv::formatDouble(d).empty())
            __builtin_trap();
    }
    try {
        const lapline::Decimal value = lapline::Decimal::parse(input);
        if (lapline::Decimal::parse(value.toString()) != value)
            __builtin_trap();
        (void)value.roundedAwayFromZero(2);
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return 0;
}
