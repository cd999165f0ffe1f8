// The cross-promotion cache file's reader: any bytes give a Quill_Data or nothing; it throws
// nothing at all.
#include "FuzzSupport.h"
#include "crosspromo/QuillCacheFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    lapline::fuzz::quietLog();
    (void)QuillPromo::decodeQuillData(lapline::fuzz::bytes(data, size));
    return 0;
}
