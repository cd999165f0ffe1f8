// The binary record reader: each byte read as an op picks the next value to read, so the
// fuzzer builds any sequence of values. Only SerializationError may leave a read.
#include <sstream>

#include "FuzzSupport.h"
#include "sdk/serialization/SerializationExtensions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace SerializationExtensions;
    lapline::fuzz::quietLog();
    std::istringstream in{std::string(lapline::fuzz::text(data, size))};
    BinaryReader bread(in);
    try {
        for (;;) {
            switch (bread.readByte() % 12) {
                case 0:
                    bread.readInt32();
                    break;
                case 1:
                    bread.readInt64();
                    break;
                case 2:
                    bread.readFloat();
                    break;
                case 3:
                    bread.readBool();
                    break;
                case 4:
                    bread.readString();
                    break;
                case 5:
                    ReadVector2(bread);
                    break;
                case 6:
                    ReadVector3(bread);
                    break;
                case 7:
                    ReadbByteArray(bread);
                    break;
                case 8:
                    ReadbByteArrayCompressed(bread);
                    break;
                case 9:
                    ReadGuid(bread);
                    break;
                case 10:
                    ReadGuidNullable(bread);
                    break;
                default:
                    ReadDateTimeAsLocalTime(bread);
                    break;
            }
        }
    } catch (const Serialization::SerializationError&) {
    }
    return 0;
}
