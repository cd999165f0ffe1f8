#pragma once

#include <future>

namespace lapline::threads {

// Whether work can be given a thread of its own. A web page has none; there, background work
// runs on the caller's thread when its result is first asked for.
bool available();

// The std::async policy for background work. Not async|deferred: libc++'s std::async, asked
// for both where no thread can be started, waits for ever on the thread it failed to start.
inline std::launch background() {
    return available() ? std::launch::async : std::launch::deferred;
}

}  // namespace lapline::threads
