#include "menus/VolumeSettings.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "frontend/StoredSettings.h"

namespace lapline {

void VolumeSettings::bind() {
    const Ref<VolumeSettings> self(this);
    auto keep = [self](stored::FloatKey key) {
        return [self, key](float value) {
            if (!self)
                return;
            stored::write(key, std::clamp(value, 0.0f, 1.0f));
            self->changed_ = true;
        };
    };
    if (music)
        music->onValueChanged.addListener(keep(stored::MusicVolume));
    if (effects) {
        effects->setValueWithoutNotify(
            std::clamp(stored::read(stored::SoundEffectsVolume), 0.0f, 1.0f));
        effects->onValueChanged.addListener(keep(stored::SoundEffectsVolume));
        effects->onValueChanged.addListener([self](float) {
            if (self)
                applySoundEffectsVolume(self->world());
        });
    }
}

void VolumeSettings::onDisable() {
    if (changed_)
        prefs::save();
    changed_ = false;
}

void applySoundEffectsVolume(World& w) {
    auto* audio = w.system<AudioSystem>();
    if (!audio)
        return;
    // The mixer keeps it within 0 ... 1 (1 for a value that is not a number).
    audio->mixer().setGroupVolume(AudioGroup::Effects, stored::read(stored::SoundEffectsVolume));
}

}  // namespace lapline
