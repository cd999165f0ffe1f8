/*
 * Builds the address from the origin of the page, fetched through JavaScript.
 */
#include <emscripten.h>

#include <cstdlib>
#include <memory>

#include "services/promo/LocalMakerServer.h"

namespace lapline::services {

namespace {

EM_JS(char*, pageOrigin, (), {
    var origin = location.origin;
    var size = lengthBytesUTF8(origin) + 1;
    var text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});

}  // namespace

std::string localMakerServerBaseUrl() {
    // The script allocates the text with _malloc, so it is released with free once the result is
    // built.
    const std::unique_ptr<char, decltype(&std::free)> origin(pageOrigin(), &std::free);
    return std::string(origin.get()) + "/promo";
}

}  // namespace lapline::services
