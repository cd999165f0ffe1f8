/*
 * Checks the race screen by the pixels it draws as well as by its labels' texts. Tests skip ahead
 * with runUntil, which leaves drawing off, then call picture, which turns it on, advances one
 * frame and reads that frame back. Regions to examine come from the layout of the scene's objects
 * at the picture's size. Where a pixel check could pass for the wrong reason, a second picture
 * with the element added or removed shows what the element itself contributes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"
#include "engine/vehicle/CarController.h"
#include "race/AICarController.h"
#include "race/Communicator.h"
#include "scenes/LevelScene.h"
#include "support/DrawnScenes.h"
#include "support/ImageChecks.h"

namespace lapline {
namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr Color kPlayerDot{1.0f, 0.84f, 0.25f, 1};

// Level 1 of one lap with its whole field, drawn off-screen only when a picture is taken; the
// race between runs at headless speed.
class RaceScreenPictures : public test::DrawnScenes {
protected:
    // A fatal failure inside drawScenes leaves only that function, so it is asked for here before
    // a level is loaded into a world that may not be ready.
    void SetUp() override {
        RaceSetup setup;
        setup.laps = 1;
        drawScenes(kWidth, kHeight, setup);
        if (HasFatalFailure())
            return;
        world.loadSceneNow(2);
    }

    // Stops just short of levelTime, so that the frame picture runs next lands on about that
    // moment: for 1.5 it halts once one more sixtieth would reach 1.5. The time is counted from
    // the level's load, not from the call. Level time must be moving, or the loop would not end.
    void runUntil(float levelTime) {
        renderer->setEnabled(false);
        while (world.time().timeSinceLevelLoad + 1.0f / 60 < levelTime)
            world.runFrame(1.0f / 60);
    }
    // Taking a picture moves the game on by a frame, so two in a row show neighbouring moments
    // unless the time scale is 0. Drawing stays on afterwards.
    Texture picture() {
        renderer->setEnabled(true);
        world.runFrame(1.0f / 60);
        return renderer->readFrame();
    }
    // Finds inactive objects too, which the end menu's checks rely on. A path without a slash
    // gives the root itself; if roots share a name, the last one is taken.
    SceneObject& find(const std::string& path) {
        const auto slash = path.find('/');
        SceneObject* root = nullptr;
        for (SceneObject* o : world.rootObjects())
            if (o->name() == path.substr(0, slash))
                root = o;
        Transform* t = root && slash != std::string::npos
                           ? root->transform().find(path.substr(slash + 1))
                       : root ? &root->transform()
                              : nullptr;
        if (!t) {
            ADD_FAILURE() << "no " << path;
            return *world.rootObjects().front();
        }
        return t->sceneObject();
    }
    Rect rect(const std::string& path) {
        return ui_layout::screenRect(find(path), {float(kWidth), float(kHeight)});
    }
    float contrast(const Texture& p, Rect r) {
        return test::contrastShare(p, int(r.x), int(r.y), int(r.width), int(r.height), 0.15f);
    }
    // Share of the region's pixels that differ between two pictures.
    float changed(const Texture& a, const Texture& b, Rect r) {
        int n = 0, hits = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y) {
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                ++n;
                // The comparison counts as 1 or 0, so hits grows only for pixels whose colours
                // differ by more than the threshold.
                hits += test::colorDistance(a.pixel(x, y), b.pixel(x, y)) > 0.08f;
            }
        }
        // A region without a whole pixel counts as unchanged instead of dividing by zero.
        return n ? float(hits) / float(n) : 0.0f;
    }
    float share(const Texture& p, Rect r, Color c, float tolerance) {
        return test::shareNear(p, int(r.x), int(r.y), int(r.width), int(r.height), c, tolerance);
    }
    // The middle of the player's dot on the minimap, in pixels, if it is to be seen.
    std::optional<Vec2> playerDot(const Texture& p) {
        // The dot's middle is the average position of the pixels near its colour, which gives
        // fractions of a pixel and so lets small movements be measured.
        const Rect map = rect("RaceCanvas/Minimap");
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = int(map.y); y < int(map.y + map.height); ++y) {
            for (int x = int(map.x); x < int(map.x + map.width); ++x) {
                if (test::colorDistance(p.pixel(x, y), kPlayerDot) < 0.12f) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        // A few stray pixels of a similar colour are not taken for the dot.
        if (n < 6)
            return std::nullopt;
        return Vec2{float(sx / n), float(sy / n)};
    }
    // The player's car driven to the finish by the path follower, as the opponents are.
    void letThePathDriveThePlayer() {
        SceneObject* car = world.findWithTag("Player");
        ASSERT_NE(car, nullptr);
        // The flag is set on both components, the path follower and the car it steers.
        car->getComponent<AICarController>()->isAI = true;
        car->getComponent<CarController>()->isAI = true;
    }
};

TEST_F(RaceScreenPictures, TheCountdownShowsTwoAtOneAndAHalfSecondsAndIsGoneAfterTheStart) {
    runUntil(1.5f);
    const Texture counting = picture();
    TextLabel& countdown = *find("RaceCanvas/Countdown").getComponent<TextLabel>();
    EXPECT_EQ(countdown.text(), "2");
    // The same moment without the digit: what differs is the digit, big and white.
    countdown.setText("");
    const Texture without = picture();
    const Rect r = rect("RaceCanvas/Countdown");
    EXPECT_GT(share(counting, r, Color::white(), 0.1f),
              share(without, r, Color::white(), 0.1f) + 0.03f);
    runUntil(5);
    EXPECT_EQ(countdown.text(), "") << "gone after GO";
}

TEST_F(RaceScreenPictures, ThePlayersDotMovesOnTheMinimapAsTheCarDrives) {
    // The key stays down through both pictures, taken one second of level time apart.
    keys->press("up");
    runUntil(8);
    const auto before = playerDot(picture());
    runUntil(9);
    const auto after = playerDot(picture());
    ASSERT_TRUE(before && after) << "the gold dot is on the map";
    EXPECT_GT(std::hypot(after->x - before->x, after->y - before->y), 1.5f);
}

TEST_F(RaceScreenPictures, AfterTheFinishTheEndMenuListsEveryCarAndNoRaceLabelShows) {
    runUntil(0.1f);
    letThePathDriveThePlayer();
    // Measured while the race screen is up and used again below, so that every picture is compared
    // over the same corner.
    const Rect position = rect("RaceCanvas/PositionText");
    runUntil(20);
    EXPECT_GT(contrast(picture(), position), 0.02f) << "the live position, while racing";
    // The picture above left drawing on, and this loop does not go through runUntil, so it is
    // switched off by hand. The limit of 200 seconds ends the loop if the car does not finish.
    renderer->setEnabled(false);
    while (!find("EndMenu").activeSelf() && world.time().timeSinceLevelLoad < 200)
        world.runFrame(1.0f / 60);
    ASSERT_TRUE(find("EndMenu").activeSelf()) << "the player finished";
    runUntil(world.time().timeSinceLevelLoad + 1);
    // This has to follow runUntil, which would wait forever on a stopped clock.
    world.setTimeScale(0);  // the same moment in every picture below
    const Texture end = picture();
    // What the corner would show if the race screen still were up: the live position.
    find("RaceCanvas").setActive(true);
    const Texture withRaceLabels = picture();
    find("RaceCanvas").setActive(false);
    // Shows first that a label in this corner would be noticed; only then does the next line's
    // near-zero change prove that none is there.
    EXPECT_GT(changed(withRaceLabels, picture(), position), 0.02f) << "a label there shows";
    EXPECT_LT(changed(end, picture(), position), 0.002f) << "none does with the end menu";

    // The player's car plus the level's opponents: with three opponents, rows 1 to 4 must be
    // filled and row 5 hidden.
    const int cars = 1 + static_cast<int>(loadLevelFile(levelFile(1)).opponents.size());
    for (int k = 1; k <= cars; ++k) {
        SCOPED_TRACE("row " + std::to_string(k));
        const std::string row = "EndMenu/Results/Row" + std::to_string(k);
        ASSERT_TRUE(find(row).activeSelf());
        EXPECT_FALSE(find(row + "/Car").getComponent<TextLabel>()->text().empty());
        EXPECT_GT(contrast(end, rect(row + "/Car")), 0.03f) << "a car's name to read";
        EXPECT_GT(contrast(end, rect(row + "/Time")), 0.03f) << "its time or lap";
    }
    EXPECT_FALSE(find("EndMenu/Results/Row" + std::to_string(cars + 1)).activeSelf());
    // The hidden row's place must be drawn flat, so not even a leftover text shows there.
    EXPECT_EQ(contrast(end, rect("EndMenu/Results/Row" + std::to_string(cars + 1))), 0);
}

TEST_F(RaceScreenPictures, DrivingAgainstThePathForASecondBringsUpTheWrongWayWarning) {
    runUntil(0.5f);
    SceneObject& car = *world.findWithTag("Player");
    // The car stays where it is and is turned to face backwards.
    car.getComponent<CarController>()->resetTo(car.transform().position(),
                                               car.transform().forward() * -1.0f);
    keys->press("up");
    TextLabel& banner = *find("RaceCanvas/Banner").getComponent<TextLabel>();
    runUntil(2);  // up to speed, the wrong way
    picture();
    // Two seconds in, the car has not gone the wrong way long enough for the warning.
    EXPECT_EQ(banner.text(), "");
    for (int k = 0; k < 75; ++k)  // 1.25 s drawn
        picture();
    EXPECT_EQ(banner.text(), "WRONG WAY");
    keys->release("up");
    keys->press("down");  // backing up goes the right way round
    // Waits at most 150 frames, 2.5 seconds, and stops as soon as the banner clears.
    for (int k = 0; k < 150 && !banner.text().empty(); ++k)
        picture();
    EXPECT_EQ(banner.text(), "");
}

TEST_F(RaceScreenPictures, TheLastLapBeginsWithAFinalLapBanner) {
    // SetUp has already loaded a race of one lap. The shared race state is dropped before the
    // level is registered and loaded again with two, so the lap count read below belongs to the
    // new race.
    Communicator::DestroyInstance();
    RaceSetup setup;
    setup.laps = 2;
    registerScenes(world, loadShippedLevels(), setup);
    world.loadSceneNow(2);
    runUntil(0.1f);
    letThePathDriveThePlayer();
    const auto stats = Communicator::GetInstance();
    while (stats->currentLap < 2 && world.time().timeSinceLevelLoad < 150)
        world.runFrame(1.0f / 60);
    ASSERT_EQ(stats->currentLap, 2);
    TextLabel& banner = *find("RaceCanvas/Banner").getComponent<TextLabel>();
    // One more frame after the lap count changes, so that the label can follow it.
    picture();
    EXPECT_EQ(banner.text(), "FINAL LAP");
    runUntil(world.time().timeSinceLevelLoad + 3.5f);
    picture();
    EXPECT_EQ(banner.text(), "");
}

}  // namespace
}  // namespace lapline
