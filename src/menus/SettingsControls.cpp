#include "menus/SettingsControls.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuCaptions.h"
#include "menus/VolumeSettings.h"

namespace lapline {

using namespace menu_ui;

namespace {

constexpr float kRight = kSettingsRight;
constexpr float kWidth = kSettingsWidth;

Slider& volumeRow(Menu& menu, Transform& s, const std::string& name, const char* caption,
                  float top) {
    TextLabel& l =
        label(menu.w, name + "Label", s, {{1, 1}, {kRight - 500, -top}, {240, 60}}, caption, 36);
    l.alignment = TextAlignment::MiddleLeft;
    SceneObject& o = element(menu.w, name, s, {{1, 1}, {kRight, -top - 5}, {480, 50}});
    auto& slider = o.addComponent<Slider>();
    slider.setValueWithoutNotify(1);
    return slider;
}

}  // namespace

void buildSettingsControls(Menu& menu, Transform& s) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    menu.captions.controlMode =
        &label(w, "ControlMode", s, {{1, 1}, {kRight, -kTopBar - 10}, {kWidth, 56}}, "", 40);
    const char* modes[] = {"BUTTONS", "TILT", "WHEEL"};
    constexpr float kButton = 230, kGap = (kWidth - 3 * kButton) / 2;
    for (int k = 0; k < 3; ++k) {
        const float right = kRight - static_cast<float>(2 - k) * (kButton + kGap);
        Button& b = menuButton(menu, "SetControlsType" + std::to_string(k), s,
                               {{1, 1}, {right, -kTopBar - 80}, {kButton, 100}}, modes[k],
                               [k](MainMenuScript& x) { x.SetControlsType(k); });
        b.sceneObject()
            .transform()
            .find("Text")
            ->sceneObject()
            .getComponent<TextLabel>()
            ->fontSize = 36;
        menu.captions.controlModeFaces[static_cast<size_t>(k)] = b.getComponent<Image>();
    }
    menu.captions.chosenFace = colors::button;
    menu.captions.otherFace = colors::quiet;

    Slider& music = volumeRow(menu, s, "musicVolume", "MUSIC", kTopBar + 225);
    const Ref<MainMenuScript> target(m);
    music.onValueChanged.addListener([target](float) {
        if (target)
            target->ChangeVolume();
    });
    m.musicVolume = &music;
    auto& volumes = s.sceneObject().addComponent<VolumeSettings>();
    volumes.music = &music;
    volumes.effects = &volumeRow(menu, s, "soundEffectsVolume", "EFFECTS", kTopBar + 315);
    volumes.bind();
}

}  // namespace lapline
