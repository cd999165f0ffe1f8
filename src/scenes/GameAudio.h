#pragma once

#include <vector>

namespace lapline {

class SceneObject;
class World;

// The persistent music object: tagged "Music", with MusicScript and a looping audio source
// playing content/audio/music.wav. The start scene makes it, once per process. Without an
// audio system (a run nobody hears) the sources get no clips.
SceneObject& buildMusicObject(World& world);

// An engine sound on each of the player's candidate cars (content/audio/engine.wav, looped,
// pitch from the car's speed); only the car that races is active, so one engine is heard.
void addEngineSounds(const std::vector<SceneObject*>& cars);

}  // namespace lapline
