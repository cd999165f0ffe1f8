/*
 * Satisfies the storage notification with an empty body for the desktop build.
 */
#include "engine/core/PersistentStorage.h"

namespace lapline::persistent_storage {

void changed() {}

}  // namespace lapline::persistent_storage
