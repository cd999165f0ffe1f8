/*
 * Tells the settings store which keys are summed and which keep their maximum when saved.
 */
#include "engine/prefs/StoredKeyMerges.h"

#include <string>

#include "engine/prefs/SettingsStore.h"

namespace lapline {

void addStoredKeyMerges(SettingsStore& store) {
    using Merge = SettingsStore::Merge;
    store.setMerge("scores", Merge::Add);
    store.setMerge("CompletedLevels", Merge::Max);
    store.setMerge("LevelComplete", Merge::Max);
    store.setMerge("purchaseState", Merge::Max);
    // The series begins with the unnumbered key above, so the suffixes start at 2.
    for (int slot = 2; slot <= 9; ++slot)
        store.setMerge("purchaseState" + std::to_string(slot), Merge::Max);
}

}  // namespace lapline
