#pragma once

#include <functional>

namespace lapline::services {

// Runs `work` on the main thread at step 5 of the first frame after the current one (or of
// the next frame, when called between frames), as a platform client completes a request
// some frames after it was made. False, and `work` dropped, when no engine runs.
bool runOnLaterFrame(std::function<void()> work);

}  // namespace lapline::services
