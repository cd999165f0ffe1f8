/*
 * Tests the start scene from launch to the load of the main menu. On a first launch the consent
 * popup holds the splash and quillManager back; accepting stores the consent, switches both on and
 * hides the popup, and the splash then loads scene 1 after its delay. With a consent above zero
 * already stored, the same hand-over happens at launch. Tests step time with frame and runFor and
 * read it through t, which counts from the last scene load.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "frontend/BootStrapScript.h"
#include "frontend/ConscentPopup.h"
#include "frontend/Constant.h"
#include "frontend/Splash.h"
#include "race/Communicator.h"

namespace lapline::test {
namespace {

// The start scene's gate on its own: popup, accept button, splash, the cross-promotion
// manager's object; scene 1 is an empty main menu.
class StartUpTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.125f;  // exact in binary

    World world;
    ConscentPopup* popup = nullptr;
    Splash* splash = nullptr;
    SceneObject* accept = nullptr;
    SceneObject* quill = nullptr;
    // Read while scene 0 is being built, so a test has to change it before launch.
    bool withAcceptButton = true;

    void SetUp() override {
        prefs::deleteAll();
        device::clearOpenedUrls();
        Communicator::DestroyInstance();
        world.scenes().add(1, "MainMenu", [](World& w) { w.createObject("MainMenu"); });
        world.scenes().add(0, "Start", [this](World& w) {
            SceneObject& splashObject = w.createObject("splash");
            splash = &splashObject.addComponent<Splash>();
            // Splash and quillManager both start switched off, so finding them on shows that the
            // gate has opened.
            splash->setEnabled(false);
            quill = &w.createObject("quillManager");
            quill->setActive(false);
            w.createObject("BootStrapScript").addComponent<BootStrapScript>();
            SceneObject& popupObject = w.createObject("ConscentPopup");
            popup = &popupObject.addComponent<ConscentPopup>();
            accept = &w.createObject("acceptButton");
            accept->transform().setParent(&popupObject.transform());
            accept->setActive(false);
            popup->splash = splash;
            popup->quillManager = quill;
            if (withAcceptButton)
                popup->acceptButton = accept;
        });
    }

    void launch() {
        world.loadSceneNow(0);
        frame();
    }
    void frame() { world.runFrame(kFrame); }
    // Counts whole frames: 2.25 s makes 18 of them, and a length that is no multiple of 0.125 is
    // rounded up to the next frame.
    void runFor(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            frame();
    }
    float t() const { return world.time().timeSinceLevelLoad; }
};

TEST_F(StartUpTest, FirstLaunchHoldsEverythingUntilAccept) {
    launch();
    runFor(30);
    EXPECT_EQ(world.activeSceneIndex(), 0);
    EXPECT_FALSE(quill->activeSelf());
    EXPECT_FALSE(splash->enabled());
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_FALSE(prefs::hasKey("ConsentPopUp"));
}

TEST_F(StartUpTest, AcceptButtonAppearsAfterOneSecondNotBefore) {
    launch();
    // Stops one frame short of the delay. With a delay of 1 s the loop ends at 0.875, and the next
    // frame lands on exactly 1.0, which can be compared with EXPECT_EQ because the frame length is
    // exact.
    while (t() + kFrame < ConscentPopup::kAcceptButtonDelay)
        frame();
    EXPECT_FALSE(accept->activeSelf()) << "at " << t();
    frame();
    EXPECT_EQ(t(), 1.0f);
    EXPECT_TRUE(accept->activeSelf());
}

TEST_F(StartUpTest, AcceptPutsConsentOnRecordAndTheMenuFollowsTwoSecondsLater) {
    launch();
    runFor(1.5f);
    popup->ConscentAccept();
    EXPECT_EQ(prefs::getInt("ConsentPopUp", 0), 1);
    EXPECT_TRUE(quill->activeSelf());
    EXPECT_TRUE(splash->enabled());
    EXPECT_FALSE(popup->sceneObject().activeSelf());

    // Taken from t, yet compared with gameTime below: scene 0 is loaded at the very start of the
    // world, so both clocks agree until scene 1 loads and t starts again.
    const float acceptedAt = t();
    // The limit of 10 s makes a menu that does not come fail the test instead of hanging it.
    while (world.activeSceneIndex() == 0 && t() < 10)
        frame();
    ASSERT_EQ(world.activeSceneIndex(), 1);
    // The load is applied at the end of the frame in which the 2 s wait ended.
    EXPECT_GE(world.time().gameTime, acceptedAt + Splash::kDelay);
    EXPECT_LT(world.time().gameTime, acceptedAt + Splash::kDelay + 2 * kFrame);
}

// A stored consent value, and whether a launch with it goes on to the menu without asking.
struct StoredConsent {
    int value;
    bool passes;
};

class StoredConsentTest : public StartUpTest,
                          public ::testing::WithParamInterface<StoredConsent> {};

TEST_P(StoredConsentTest, AnyValueAboveZeroPassesStraightThrough) {
    prefs::setInt("ConsentPopUp", GetParam().value);
    launch();
    EXPECT_EQ(quill->activeSelf(), GetParam().passes);
    EXPECT_EQ(splash->enabled(), GetParam().passes);
    EXPECT_EQ(popup->sceneObject().activeSelf(), !GetParam().passes);
    // The splash's two seconds and two more frames, enough for the load to be applied at the end
    // of a frame.
    runFor(2.25f);
    EXPECT_EQ(world.activeSceneIndex(), GetParam().passes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredConsentTest,
                         ::testing::Values(StoredConsent{0, false}, StoredConsent{-1, false},
                                           StoredConsent{1, true}, StoredConsent{2, true}));

TEST_F(StartUpTest, UnsetAcceptButtonIsSkipped) {
    // The button object still exists in the scene, but the popup holds no reference to it, so it
    // stays inactive past its delay and accepting works all the same.
    withAcceptButton = false;
    launch();
    runFor(2);
    EXPECT_FALSE(accept->activeSelf());
    popup->ConscentAccept();
    EXPECT_TRUE(quill->activeSelf());
}

TEST_F(StartUpTest, LaunchIsMarkedAndSaved) {
    // Both marks start at 4 and are read back with a default of -1, so the zeros below can only
    // come from the launch itself, neither from old values nor from missing keys.
    prefs::setInt("lastloadedLevel", 4);
    prefs::setInt("last", 4);
    launch();
    // Saved: a store opened afresh from the file holds the marks.
    SettingsStore::resetShared();
    EXPECT_EQ(prefs::getInt("lastloadedLevel", -1), 0);
    EXPECT_EQ(prefs::getInt("last", -1), 0);
    EXPECT_TRUE(Communicator::instance);
}

TEST_F(StartUpTest, PrivacyPolicyOpensThePageAndChangesNothing) {
    launch();
    popup->PrivacyPolicy();
    ASSERT_EQ(device::openedUrls().size(), 1u);
    EXPECT_EQ(device::openedUrls()[0], Constant::PP());
    // Guards the comparison above, which two empty strings would also pass.
    EXPECT_FALSE(Constant::PP().empty());
    EXPECT_TRUE(popup->sceneObject().activeSelf());
    EXPECT_FALSE(prefs::hasKey("ConsentPopUp"));
}

}  // namespace
}  // namespace lapline::test
