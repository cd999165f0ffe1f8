#include "scenes/GameAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "race/EngineSound.h"
#include "race/MusicScript.h"

namespace lapline {

SceneObject& buildMusicObject(World& world) {
    SceneObject& music = world.createObject("Music");
    music.setTag("Music");
    music.addComponent<MusicScript>();
    auto& source = music.addComponent<AudioSource>();
    source.clip = loadAudioClip("music");
    source.loop = true;
    source.playOnCreate = true;
    return music;
}

void addEngineSounds(const std::vector<SceneObject*>& cars) {
    const auto clip = loadAudioClip("engine");
    for (SceneObject* car : cars) {
        auto& source = car->addComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.playOnCreate = true;
        car->addComponent<EngineSound>();
    }
}

}  // namespace lapline
