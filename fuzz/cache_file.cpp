// The cross-promotion cache file: any bytes decode to a graph or to nothing, and a graph that
// decodes writes back to bytes that decode to the same graph.
#include <cstdlib>

#include "FuzzSupport.h"
#include "crosspromo/QuillCacheFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    lapline::fuzz::quietLog();
    const auto graph = QuillPromo::decodeQuillData(lapline::fuzz::bytes(data, size));
    if (graph && QuillPromo::decodeQuillData(QuillPromo::encodeQuillData(*graph)) != graph)
        std::abort();
    return 0;
}
