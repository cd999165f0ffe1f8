#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/Log.h"
#include "engine/device/UrlLauncher.h"

extern char** environ;

namespace lapline::device {

void launchUrl(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::error("Cannot start xdg-open");
        return;
    }
    // Reap it in the background so it leaves no zombie; the game does not wait for it.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace lapline::device
