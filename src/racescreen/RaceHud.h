#pragma once

namespace lapline {

class World;

// Lays out the race scene's canvases ("RaceCanvas", "ControlsCanvas", "EndMenu",
// "PausePanel") on a 1920 x 1080 reference with anchors, so corners stay corners from 4:3 to
// 21:9; gives the controls their looks and captions; ties the on-screen pedals, arrows and
// steering wheel to the car's on-screen controls; shows the controls of the stored control
// mode; and lets Esc, P or the gamepad's Start press the pause and resume buttons. Runs at
// the end of the level scene's builder.
void buildRaceHud(World& world);

}  // namespace lapline
