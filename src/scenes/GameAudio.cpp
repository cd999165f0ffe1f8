#include "scenes/GameAudio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "frontend/StoredSettings.h"
#include "race/EngineSound.h"
#include "race/MusicScript.h"

namespace lapline {

namespace {
// Runs without sound (headless races, pictures) skip decoding what nobody would hear.
std::shared_ptr<const AudioClip> clipToHear(World& world, std::string_view name) {
    return world.system<AudioSystem>() ? loadAudioClip(name) : nullptr;
}
}  // namespace

SceneObject& buildMusicObject(World& world) {
    SceneObject& music = world.createObject("Music");
    music.setTag("Music");
    music.addComponent<MusicScript>();
    // MusicScript keeps it from its first frame on; a launch straight into a level gives the
    // start scene no frame, so it is kept from the start.
    music.markPersistent();
    auto& source = music.addComponent<AudioSource>();
    source.clip = clipToHear(world, "music");
    source.loop = true;
    source.playOnCreate = true;
    // As loud as the player left it.
    source.volume = std::clamp(stored::read(stored::MusicVolume), 0.0f, 1.0f);
    return music;
}

void addEngineSounds(const std::vector<SceneObject*>& cars) {
    if (cars.empty())
        return;
    const auto clip = clipToHear(cars.front()->world(), "engine");
    for (SceneObject* car : cars) {
        auto& source = car->addComponent<AudioSource>();
        source.clip = clip;
        source.loop = true;
        source.playOnCreate = true;
        car->addComponent<EngineSound>();
    }
}

}  // namespace lapline
