#pragma once

namespace lapline {

class SettingsStore;

// The game's keys that another process on the same data folder may change while this one runs
// (two games at once, or `lapline race` beside the game), and how a save merges them: the coin
// balance adds up every process's rewards and purchases, unlocks and bought cars only grow.
void addStoredKeyMerges(SettingsStore& store);

}  // namespace lapline
