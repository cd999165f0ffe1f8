#pragma once

namespace lapline::persistent_storage {

// Tells that a file of the persistent data folder was written (a save, a cache, a log line).
// On the desktop the files are the storage and this does nothing; in a web page the folder's
// copy in the browser's storage is brought up to date soon after, so a reload or a closed tab
// finds it.
void changed();

}  // namespace lapline::persistent_storage
