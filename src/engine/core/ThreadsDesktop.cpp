/*
 * Answers that threads exist, so background() picks std::launch::async on the desktop.
 */
#include "engine/core/Threads.h"

namespace lapline::threads {

bool available() {
    return true;
}

}  // namespace lapline::threads
