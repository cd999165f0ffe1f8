#pragma once

namespace lapline {

class RaceProgress;
class SceneObject;
class World;

// Lays out the end menu: its title, the race flow's position, time and coin rows with what
// the race paid, the buttons (NEXT LEVEL with where it leads, RESTART, MAIN MENU) on the left,
// the results of every car on the right, and the cross-promotion's card ("NativeAd", if the
// canvas has one) under them; and puts EndMenuResults on it. The panel fits the canvas's
// height above the banner's place from 4:3 to 21:9.
void layOutEndMenu(World& w, SceneObject& menu, RaceProgress& progress, SceneObject* raceCanvas);

// Lays out the pause panel: its title and RESUME, RESTART and MAIN MENU, over a shade on the
// whole race, and clear of the cross-promotion's card at the canvas's bottom.
void layOutPausePanel(World& w, SceneObject& pause);

}  // namespace lapline
