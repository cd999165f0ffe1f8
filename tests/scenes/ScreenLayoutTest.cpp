#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/BannerSpace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/CameraProjection.h"
#include "engine/render/Font.h"
#include "engine/render/MainCamera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/ReservedScreen.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"
#include "frontend/MainMenuScript.h"
#include "race/Communicator.h"
#include "race/GameManager.h"
#include "race/LevelRecord.h"
#include "scenes/LevelScene.h"

namespace lapline {
namespace {

// A screen of the game as a player meets it: the scene, and what was done there.
struct Screen {
    const char* name;
    int scene;
    std::function<void(World&)> reach;
    std::optional<int> cars = 2;  // in a race; none: the level's own
};

SceneObject& object(World& w, const std::string& name) {
    SceneObject* o = w.find(name);
    if (!o)
        throw std::runtime_error("no active " + name);
    return *o;
}

void click(World& w, const std::string& name) {
    object(w, name).getComponentInChildren<Button>()->click();
}

void frames(World& w, int n) {
    for (int k = 0; k < n; ++k)
        w.runFrame(1.0f / 60);
}

// The native ad card filled in, as when the cross-promotion has an app to show (the longest
// name of the apps the maker's server offers).
void nativeAd(World& w, const std::string& under) {
    for (SceneObject* o : w.allObjects()) {
        if (o->name() != "AdHolder" || !o->transform().parent() ||
            !o->transform().parent()->parent() ||
            o->transform().parent()->parent()->sceneObject().name() != under)
            continue;
        o->transform()
            .find("ProductName")
            ->sceneObject()
            .getComponent<TextLabel>()
            ->setText("Harbour Drift");
        o->setActive(true);
    }
}

// What the garage's 3D view shows of the car: each part's box, as the camera sees it.
Rect carOutline(World& w, Vec2 screen) {
    const auto* menu = w.findComponent<MainMenuScript>();
    const SceneObject& car = *menu->cars[static_cast<size_t>(menu->selectedCar)];
    const Camera& camera = *mainCamera(w);
    float x0 = screen.x, y0 = screen.y, x1 = 0, y1 = 0;
    for (const MeshRenderer* part : car.getComponentsInChildren<MeshRenderer>()) {
        const Bounds b = part->bounds();
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y,
                              c & 4 ? b.max.z : b.min.z};
            const Vec3 p = worldToScreenPoint(camera, corner, screen);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void menuEntry(World& w) {
    nativeAd(w, "MenuCanvas");
    frames(w, 90);  // the camera has glided to the car
}

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"consent", 0, [](World& w) { frames(w, 70); }},
        {"garage", 1, menuEntry},
        {"garage, a car the player cannot afford", 1,
         [](World& w) {
             menuEntry(w);
             click(w, "RightArrowPressed");
             frames(w, 90);
         }},
        {"garage, a car just bought", 1,
         [](World& w) {
             prefs::setInt("scores", 25000);
             menuEntry(w);
             for (int k = 0; k < 5; ++k)
                 click(w, "LeftArrowPressed");  // the black sport sedan, the longest name
             frames(w, 1);
             click(w, "carpurchaseButton5");
             frames(w, 90);
         }},
        {"level choice", 1,
         [](World& w) {
             // Level 1 finished but not won: level 2 opens, the arrow stops at level 1.
             prefs::setInt("LevelComplete", 2);
             LevelRecord::finished(1, 83.45f, 2);
             menuEntry(w);
             click(w, "playButton0");
             frames(w, 2);
         }},
        {"instructions", 1,
         [](World& w) {
             menuEntry(w);
             click(w, "Instructionscrn");
             frames(w, 2);
         }},
        {"instructions, tilt in a browser that asks for the motion sensor", 1,
         [](World& w) {
             menuEntry(w);
             click(w, "Instructionscrn");
             click(w, "SetControlsType1");
             frames(w, 2);
             // A desktop never asks, so the button is put up as such a browser shows it.
             for (SceneObject* o : w.allObjects()) {
                 if (o->name() == "MotionPermission")
                     o->setActive(true);
             }
         }},
        {"free coins", 1,
         [](World& w) {
             menuEntry(w);
             w.findComponent<MainMenuScript>()->videoButton->interactable = true;
             click(w, "videoButton");
             frames(w, 2);
         }},
        {"rate-us prompt", 1,
         [](World& w) {
             menuEntry(w);
             for (SceneObject* o : w.allObjects()) {
                 if (o->name() == "RateUsWindow")
                     o->setActive(true);
             }
             frames(w, 2);
         }},
        {"race", 2, [](World& w) { frames(w, 2); }},
        {"race, steering wheel", 2,
         [](World& w) {
             prefs::setInt("ControlSettings", 2);
             w.loadSceneNow(2);
             frames(w, 2);
         }},
        {"pause", 2,
         [](World& w) {
             nativeAd(w, "PausePanel");
             frames(w, 2);
             w.findComponent<GameManager>()->Pause();
             frames(w, 2);
         }},
        {"end menu, level 3 with every car", 4,
         [](World& w) {
             frames(w, 2);
             nativeAd(w, "EndMenu");
             // The player finishes as the race flow sees it (first, as nobody has passed it
             // yet: "+1000"), while the others race on: every car has a row.
             Communicator::GetInstance()->gameState = 3;
             frames(w, 2);
             SceneObject& menu = object(w, "EndMenu");
             // Long ones: the last place of a full field, a twelve-minute race.
             const char* values[][2] = {{"PositionValue", "11th"}, {"TimeValue", "12 : 34 : 0"}};
             for (const auto& v : values)
                 menu.transform().find(v[0])->sceneObject().getComponent<TextLabel>()->setText(
                     v[1]);
             frames(w, 2);
         },
         std::nullopt},
    };
    return all;
}

class ScreenLayoutTest : public testing::TestWithParam<Vec2> {
protected:
    void SetUp() override { prefs::deleteAll(); }
    void TearDown() override {
        world_.reset();
        Communicator::DestroyInstance();
    }

    World& open(const Screen& screen) {
        prefs::deleteAll();
        prefs::setInt("ConsentPopUp", screen.scene > 0);
        Communicator::DestroyInstance();
        world_.reset();
        world_ = std::make_unique<World>();
        auto input = std::make_shared<ScriptedInput>();
        input->setScreenSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        world_->addSystem<Input>().setSource(input);
        Input::of(*world_)->readInput(*world_);
        RaceSetup setup;
        setup.cars = screen.cars;
        registerScenes(*world_, levels_, setup);
        world_->loadSceneNow(0);
        if (screen.scene > 0)
            world_->loadSceneNow(screen.scene);
        screen.reach(*world_);
        return *world_;
    }

    // Every object's rectangle on the game's canvases, in drawing order.
    std::vector<Rect> rects(World& w) {
        std::vector<Rect> out;
        std::function<void(const SceneObject&)> add = [&](const SceneObject& o) {
            out.push_back(ui_layout::screenRect(o, GetParam()));
            for (const Transform* child : o.transform().children())
                add(child->sceneObject());
        };
        for (const Canvas* c : ui_layout::outermostCanvases(w)) {
            if (c->keepsClearOfReserved)
                add(c->sceneObject());
        }
        return out;
    }

    LevelSet levels_ = loadShippedLevels();
    std::unique_ptr<World> world_;
    FontLibrary fonts_;
};

TEST_P(ScreenLayoutTest, NothingCoversAnythingAndEveryTextFits) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        World& w = open(screen);
        ui_layout::LayoutCheck check;
        check.screen = GetParam();
        check.fonts = &fonts_;
        if (w.activeSceneIndex() == 1)
            check.below.push_back({"the car", carOutline(w, GetParam())});
        EXPECT_EQ(ui_layout::layoutFaults(w, check), std::vector<std::string>{});
    }
}

// The screens the banner may come on keep its place from the start: when it comes, nothing
// moves.
TEST_P(ScreenLayoutTest, NothingMovesWhenTheBannerComes) {
    for (const Screen& screen : screens()) {
        SCOPED_TRACE(screen.name);
        World& w = open(screen);
        if (w.activeSceneIndex() == 0)
            continue;  // no banner before consent
        const auto before = rects(w);
        ReservedScreen::of(w).bottom = bannerSpace(GetParam());
        EXPECT_EQ(rects(w), before);
        EXPECT_GT(ReservedScreen::of(w).bottomFor(GetParam()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayoutTest,
                         testing::Values(Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{2400, 1080},
                                         Vec2{1024, 768}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace lapline
