#pragma once

namespace lapline {

class RaceProgress;
class SceneObject;
class World;

// Lays out the end menu: its title, the race flow's position, time and coin rows with what
// the race paid, the buttons (NEXT LEVEL with where it leads, RESTART, MAIN MENU) on the left,
// and the results of every car on the right; and puts EndMenuResults on it. The panel fits the
// canvas's height from 4:3 to 21:9.
void layOutEndMenu(World& w, SceneObject& menu, RaceProgress& progress, SceneObject* raceCanvas);

// Lays out the pause panel: its title and RESUME, RESTART and MAIN MENU.
void layOutPausePanel(World& w, SceneObject& pause);

}  // namespace lapline
