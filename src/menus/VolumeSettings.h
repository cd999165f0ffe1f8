#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace lapline {

class World;

// Keeps the volume sliders in the store: "MusicVolume" and "SoundEffectsVolume", each
// written as its slider moves and saved when the screen holding them closes. The music
// itself follows its slider through the menu; the effects' group of the mixer follows its.
class VolumeSettings : public Component {
public:
    Ref<Slider> music;
    Ref<Slider> effects;

    // Listens to both sliders; the effects slider starts at the stored volume.
    void bind();

protected:
    void onDisable() override;

private:
    bool changed_ = false;
};

// The sound effects' volume, the stored "SoundEffectsVolume" (0 ... 1, default 1), applied
// to the world's audio; every sound but the music answers to it.
void applySoundEffectsVolume(World& world);

}  // namespace lapline
