#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

namespace lapline {

// Keeps the volume sliders in the store: "MusicVolume" and "SoundEffectsVolume", each
// written as its slider moves and saved when the screen holding them closes. The music
// itself follows its slider through the menu; the sound effects read their key.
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

}  // namespace lapline
