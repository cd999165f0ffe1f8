#include "menus/VolumeSettings.h"

#include <algorithm>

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
    }
}

void VolumeSettings::onDisable() {
    if (changed_)
        prefs::save();
    changed_ = false;
}

}  // namespace lapline
