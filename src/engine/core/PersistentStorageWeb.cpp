#include <emscripten.h>

#include "engine/core/PersistentStorage.h"

namespace lapline::persistent_storage {

namespace {

// One copy to the browser's storage at a time; writes made during one are carried by one
// more. The page mounts the folder and sets Module.laplineStorage (src/app/web/).
EM_JS(void, syncToBrowserStorage, (), {
    var storage = Module.laplineStorage;
    if (!storage)
        return;
    if (storage.busy) {
        storage.again = true;
        return;
    }
    storage.busy = true;
    var run = function() {
        FS.syncfs(
            false, function(error) {
                if (error)
                    console.warn("lapline: the browser's storage did not take the saves: " + error);
                storage.synced = (storage.synced || 0) + 1;
                if (storage.again) {
                    storage.again = false;
                    run();
                } else {
                    storage.busy = false;
                }
            });
    };
    run();
});

}  // namespace

void changed() {
    syncToBrowserStorage();
}

}  // namespace lapline::persistent_storage
