#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "menus/MenuUi.h"

namespace lapline {
namespace {

class SettingsTest : public test::MenuSceneFixture {
protected:
    void open() {
        launch();
        click("Instructionscrn");
    }
    Color face(int mode) {
        return object("SetControlsType" + std::to_string(mode)).getComponent<Image>()->color;
    }
    float musicPlaying() {
        return world->findWithTag("Music")->getComponent<AudioSource>()->volume;
    }
};

TEST_F(SettingsTest, TheChosenSteeringModeStandsOut) {
    open();
    for (int chosen : {0, 2, 1}) {
        click("SetControlsType" + std::to_string(chosen));
        for (int mode = 0; mode < 3; ++mode) {
            EXPECT_EQ(face(mode) == menu_ui::colors::button, mode == chosen)
                << "chosen " << chosen << ", mode " << mode;
        }
    }
}

// Both volumes are stored when their sliders move and saved when the screen closes; the
// music comes back as loud at the next launch, and both sliders stand where they were left.
TEST_F(SettingsTest, TheVolumesAreKeptAndComeBackAtTheNextLaunch) {
    open();
    component<Slider>("musicVolume").setValue(0.25f);
    component<Slider>("soundEffectsVolume").setValue(0.5f);
    EXPECT_FLOAT_EQ(musicPlaying(), 0.25f);
    EXPECT_FLOAT_EQ(prefs::getFloat("MusicVolume", 1), 0.25f);
    EXPECT_FLOAT_EQ(prefs::getFloat("SoundEffectsVolume", 1), 0.5f);
    EXPECT_TRUE(SettingsStore::shared().hasUnsavedChanges());
    click("SetSelectedLevel");  // back to the garage
    EXPECT_FALSE(SettingsStore::shared().hasUnsavedChanges());

    world.reset();
    SettingsStore::resetShared();  // a new process
    launch();
    EXPECT_FLOAT_EQ(musicPlaying(), 0.25f);
    click("Instructionscrn");
    EXPECT_FLOAT_EQ(component<Slider>("musicVolume").value(), 0.25f);
    EXPECT_FLOAT_EQ(component<Slider>("soundEffectsVolume").value(), 0.5f);
}

TEST_F(SettingsTest, AFreshStorePlaysAtFullVolume) {
    open();
    EXPECT_FLOAT_EQ(musicPlaying(), 1);
    EXPECT_FLOAT_EQ(component<Slider>("musicVolume").value(), 1);
    EXPECT_FLOAT_EQ(component<Slider>("soundEffectsVolume").value(), 1);
    EXPECT_FALSE(prefs::hasKey("MusicVolume"));
}

}  // namespace
}  // namespace lapline
