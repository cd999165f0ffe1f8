#pragma once

namespace lapline {

class World;
struct LevelData;

// Lays out the race scene's canvases ("RaceCanvas", "ControlsCanvas", "EndMenu",
// "PausePanel") on a 1920 x 1080 reference with anchors, so corners stay corners from 4:3 to
// 21:9; gives the controls their looks and captions; ties the on-screen pedals, arrows and
// steering wheel to the car's on-screen controls; shows the controls of the stored control
// mode; and lets Esc, P or the gamepad's Start press the pause and resume buttons. Beside the
// race flow's labels it adds what tells the player more (RaceProgress on the "GameManager"
// object feeds them): the countdown, the race and lap times, the gaps, the minimap of the
// level's track, the speed on the dial, the wrong-way and final-lap banners, and the end
// menu's results. Runs at the end of the level scene's builder, once the standings hold the
// cars that race.
void buildRaceHud(World& world, const LevelData& level);

}  // namespace lapline
