/*
 * Answers that no threads exist, so background() picks std::launch::deferred in a web page.
 */
#include "engine/core/Threads.h"

namespace lapline::threads {

bool available() {
    return false;
}

}  // namespace lapline::threads
