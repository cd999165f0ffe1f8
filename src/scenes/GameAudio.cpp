#include "scenes/GameAudio.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "frontend/StoredSettings.h"
#include "menus/VolumeSettings.h"
#include "race/EngineSound.h"
#include "race/GameManager.h"
#include "race/ImpactSound.h"
#include "race/MusicScript.h"
#include "race/RaceSignals.h"
#include "race/SkidSound.h"

namespace lapline {

namespace {

// Runs without sound (headless races, pictures) skip decoding what nobody would hear.
std::shared_ptr<const AudioClip> clipToHear(World& world, std::string_view name) {
    return world.system<AudioSystem>() ? loadAudioClip(name) : nullptr;
}

// A child of `parent` carrying one audio source of the clip.
AudioSource& soundOn(World& w, SceneObject& parent, std::string name,
                     std::shared_ptr<const AudioClip> clip) {
    auto& source = w.createObject(std::move(name), parent.transform()).addComponent<AudioSource>();
    source.clip = std::move(clip);
    return source;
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
    source.group = AudioGroup::Music;
    applySoundEffectsVolume(world);
    return music;
}

void addRaceSounds(World& w, const std::vector<SceneObject*>& cars, GameManager& race) {
    if (!w.system<AudioSystem>())
        return;
    applySoundEffectsVolume(w);
    const auto engine = loadAudioClip("engine");
    const auto skid = loadAudioClip("skid");
    const auto impact = loadAudioClip("impact");
    for (SceneObject* car : cars) {
        auto& source = car->addComponent<AudioSource>();
        source.clip = engine;
        source.loop = true;
        source.playOnCreate = true;
        car->addComponent<EngineSound>();

        AudioSource& tyres = soundOn(w, *car, "TyreSound", skid);
        tyres.loop = true;
        tyres.sceneObject().addComponent<SkidSound>();
        car->addComponent<ImpactSound>().source = &soundOn(w, *car, "ImpactSound", impact);
    }

    SceneObject& holder = w.createObject("RaceSignals");
    auto& signals = holder.addComponent<RaceSignals>();
    signals.race = &race;
    signals.beep = &soundOn(w, holder, "Beep", loadAudioClip("beep"));
    signals.go = &soundOn(w, holder, "Go", loadAudioClip("go"));
    signals.win = &soundOn(w, holder, "Fanfare", loadAudioClip("fanfare"));
    signals.finish = &soundOn(w, holder, "Finish", loadAudioClip("finish"));
}

}  // namespace lapline
