#include <dlfcn.h>

#include "engine/audio/DriverMessages.h"

namespace lapline::audio_driver {

namespace {
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

// ALSA's library is the one SDL loads; it stays loaded so the handler stays set.
void silenceMessages() {
    static void* const alsa = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (library) {
            if (auto set =
                    reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler")))
                set(ignoreAlsaError);
        }
        return library;
    }();
    (void)alsa;
}

}  // namespace lapline::audio_driver
