#include <emscripten.h>

#include "engine/device/UrlLauncher.h"

namespace lapline::device {

namespace {
EM_JS(void, openTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
}  // namespace

void launchUrl(const std::string& url) {
    openTab(url.c_str());
}

}  // namespace lapline::device
