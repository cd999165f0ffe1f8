// A name lookup that never answers, for tests: names ending in ".hang.test" block as behind a
// DNS server that drops every query, for kHangSeconds, then fail; other names go to the
// system's resolver. Linked into a test program it replaces the C library's getaddrinfo for
// the whole program (libcurl's resolver threads too); built as a module it does the same
// for any program through LD_PRELOAD.
#include <dlfcn.h>
#include <netdb.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr int kHangSeconds = 20;
constexpr char kSuffix[] = ".hang.test";

std::atomic<int> g_hanging{0};

bool hangs(const char* node) {
    const std::size_t length = std::strlen(node);
    const std::size_t suffix = sizeof kSuffix - 1;
    return length >= suffix && std::strcmp(node + length - suffix, kSuffix) == 0;
}

using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

}  // namespace

extern "C" {

// Lookups blocked at this moment.
int lapline_hanging_lookups() {
    return g_hanging.load();
}

int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** res) {
    if (node && hangs(node)) {
        ++g_hanging;
        std::this_thread::sleep_for(std::chrono::seconds(kHangSeconds));
        --g_hanging;
        return EAI_AGAIN;
    }
    static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    return next ? next(node, service, hints, res) : EAI_SYSTEM;
}

}  // extern "C"
