#pragma once

#include <vector>

namespace lapline {

class GameManager;
class SceneObject;
class World;

// The persistent music object: tagged "Music", with MusicScript and a looping audio source
// playing content/audio/music.wav in the music group. The start scene makes it, once per
// process. Without an audio system (a run nobody hears) the source gets no clip.
SceneObject& buildMusicObject(World& world);

// The race's sounds, in a world that has sound (a headless race has none and pays nothing):
// on each of the player's candidate cars the engine (content/audio/engine.wav, looped, pitch
// from the car's speed), the tyres' squeal (skid.wav) and the knock of hits (impact.wav);
// only the car that races is active, so one of each is heard. Beside the race flow, the
// countdown's beeps (beep.wav, go.wav) and the finish (fanfare.wav for a win, finish.wav).
void addRaceSounds(World& world, const std::vector<SceneObject*>& cars, GameManager& race);

}  // namespace lapline
