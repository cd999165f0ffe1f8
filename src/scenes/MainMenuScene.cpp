#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/BannerSpace.h"
#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/MainCamera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Slider.h"
#include "frontend/AdRewardManager.h"
#include "frontend/CameraTouchMovementScript.h"
#include "frontend/FreeCoins.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuCaptions.h"
#include "frontend/RateUsOnReturn.h"
#include "gamedata/CarIdentity.h"
#include "looks/CarModel.h"
#include "looks/MenuArt.h"
#include "scenes/CrossPromoScene.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/MenuUi.h"
#include "services/rateus/RateUsPopup.h"

namespace lapline {

namespace {

using namespace menu_ui;
using Op = std::function<void(MainMenuScript&)>;

constexpr char kInstructions[] =
    "Race your car round the track and finish first: a win pays 1000 coins, any other "
    "place 400. Coins buy faster cars in the garage. Finish a level to open the next.\n"
    "Steer with the on-screen buttons, by tilting the phone, or with the on-screen "
    "steering wheel.";

// Garage prices by slot: config/car_prices.json ("prices": ten numbers), else the usual.
std::array<std::int32_t, MainMenuScript::kSlots> carPrices() {
    auto prices = MainMenuScript::kPrices;
    const auto file = folders::appData() / "config" / "car_prices.json";
    const auto doc = config::read(file, std::nullopt, "Car prices");
    const auto* list = doc.contains("prices") ? &doc["prices"] : nullptr;
    if (!list || !list->is_array() || list->size() != prices.size()) {
        log::warning("config/car_prices.json does not list ten prices; using the usual prices");
        return prices;
    }
    for (size_t k = 0; k < prices.size(); ++k) {
        const auto& p = (*list)[k];
        if (!p.is_number_integer() || p.get<std::int64_t>() < 0 ||
            p.get<std::int64_t>() > INT32_MAX) {
            log::warning("config/car_prices.json: price " + std::to_string(k) +
                         " is not a whole number of coins; using the usual prices");
            return MainMenuScript::kPrices;
        }
        prices[k] = p.get<std::int32_t>();
    }
    return prices;
}

constexpr float kDiscHeight = 0.08f;

struct Menu {
    World& w;
    MainMenuScript& m;
    Transform& canvas;
};

Button& menuButton(Menu& menu, const std::string& name, Transform& parent, Place place,
                   std::string text, Op op, Color color = colors::button) {
    Button& b = button(menu.w, name, parent, place, std::move(text), color);
    callOnClick(b, menu.m, std::move(op));
    return b;
}

void garage3d(Menu& menu, const RaceCars& cars) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& garage = w.createObject("Garage");
    auto& floor = w.createObject("Floor", garage.transform()).addComponent<MeshRenderer>();
    floor.setMesh(menu_art::floor(40));
    floor.material().setColor({0.18f, 0.19f, 0.22f, 1});

    // All ten cars stand on one turntable; only the shown one is active.
    SceneObject& turntable = w.createObject("cars", garage.transform());
    auto& disc = w.createObject("Disc", turntable.transform()).addComponent<MeshRenderer>();
    disc.setMesh(menu_art::disc(3.5f, kDiscHeight));
    disc.material().setColor({0.32f, 0.33f, 0.38f, 1});
    for (size_t k = 0; k < cars.garage.size(); ++k) {
        const CarData& data = cars.garage[k];
        SceneObject& car = w.createObject("Car" + std::to_string(k), turntable.transform());
        // Wheels standing on the turntable, the car seen three-quarters from the front.
        const WheelLayout wheels = restingWheels(data.look);
        car.transform().setLocalPosition(
            {0, kDiscHeight - (wheels.height - data.look.wheelRadius), 0});
        car.transform().setLocalRotation(Quat::euler(0, 150, 0));
        auto& identity = car.addComponent<CarIdentity>();
        identity.carId = data.id;
        identity.look = data.look;
        buildCarModel(w, data.look, car.transform());
        car.setActive(false);
        m.cars.emplace_back(&car);
    }
    garage.addComponent<CameraTouchMovementScript>().cars = &turntable;

    // The pivot starts aside, so the camera glides in to the first car.
    SceneObject& pivot = w.createObject("cameraPivotObject");
    pivot.transform().setPosition({6, 0, 0});
    SceneObject& camera = w.createObject("Main Camera", pivot.transform());
    camera.setTag(kMainCameraTag);
    camera.transform().setLocalPosition({0, 2.6f, -7.5f});
    camera.transform().lookAt(pivot.transform().position() + Vec3{0, 0.5f, 0});
    camera.addComponent<Camera>().background = {0.10f, 0.12f, 0.18f, 1};
    m.cameraPivotObject = &pivot;
}

SceneObject& hidden(SceneObject& o) {
    o.setActive(false);
    return o;
}

// A full-screen menu screen, hidden until its button opens it: a backdrop and a title.
SceneObject& menuScreen(Menu& menu, std::string name, std::string title) {
    SceneObject& screen = hidden(fill(menu.w, std::move(name), menu.canvas));
    backdrop(menu.w, "Background", screen.transform(), colors::panel);
    label(menu.w, "Title", screen.transform(), {{0.5f, 1}, {0, -40}, {900, 110}}, std::move(title),
          84, colors::gold);
    return screen;
}

void carSelection(Menu& menu, const std::array<std::int32_t, MainMenuScript::kSlots>& prices,
                  MenuCaptions& captions) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = fill(w, "carSelectionScreen", menu.canvas);
    Transform& s = screen.transform();
    m.carSelectionScreen = &screen;
    label(w, "Title", s, {{0.5f, 1}, {0, -40}, {900, 110}}, "GARAGE", 84, colors::gold);
    captions.carName = &label(w, "CarName", s, {{0.5f, 1}, {0, -150}, {900, 80}}, "", 56);
    menuButton(
        menu, "LeftArrowPressed", s, {{0, 0.5f}, {60, 0}, {150, 200}}, "<",
        [](MainMenuScript& x) { x.LeftArrowPressed(); }, colors::quiet);
    menuButton(
        menu, "RightArrowPressed", s, {{1, 0.5f}, {-60, 0}, {150, 200}}, ">",
        [](MainMenuScript& x) { x.RightArrowPressed(); }, colors::quiet);

    // The lock icon, the purchase button and the play buttons of a slot share their places;
    // the menu shows the ones of the shown slot.
    const Place lock{{0.5f, 0}, {0, 330}, {120, 120}};
    const Place action{{0.5f, 0}, {0, 170}, {460, 120}};
    for (int k = 1; k < MainMenuScript::kSlots; ++k) {
        const std::string suffix = k == 1 ? "" : std::to_string(k);
        Image& icon = image(w, "LockCarIcon" + suffix, s, lock, Color::white());
        icon.sprite = menu_art::padlock();
        m.lockIcon(k) = &hidden(icon.sceneObject());
        Button& buy = menuButton(menu, "carpurchaseButton" + std::to_string(k), s, action,
                                 "BUY  " + std::to_string(prices[static_cast<size_t>(k)]),
                                 [](MainMenuScript& x) { x.CarsPurchased(); });
        m.purchaseButton(k) = &hidden(buy.sceneObject());
    }
    // A play button stores the car, then the level choice comes up.
    for (int k = 0; k < MainMenuScript::kSlots; ++k) {
        Button& play = menuButton(menu, "playButton" + std::to_string(k), s, action, "PLAY",
                                  [](MainMenuScript& x) {
                                      x.LoadLevel();
                                      if (x.levelSelectionScreen)
                                          x.levelSelectionScreen->setActive(true);
                                      if (x.carSelectionScreen)
                                          x.carSelectionScreen->setActive(false);
                                  });
        m.playButton(k) = &hidden(play.sceneObject());
    }

    menuButton(
        menu, "Instructionscrn", s, {{0, 0}, {40, 40}, {420, 100}}, "HOW TO PLAY",
        [](MainMenuScript& x) { x.Instructionscrn(); }, colors::quiet);
    menuButton(
        menu, "PrivacyPolicy", s, {{1, 0}, {-760, 40}, {340, 90}}, "PRIVACY",
        [](MainMenuScript& x) { x.PrivacyPolicy(); }, colors::quiet);
    menuButton(
        menu, "MoreGames", s, {{1, 0}, {-400, 40}, {340, 90}}, "MORE GAMES",
        [](MainMenuScript& x) { x.MoreGames(); }, colors::quiet);
    menuButton(
        menu, "RateApp", s, {{1, 0}, {-40, 40}, {340, 90}}, "LIKE US",
        [](MainMenuScript& x) { x.RateApp(); }, colors::quiet);
}

void levelSelection(Menu& menu, const LevelSet& levels, const LevelPictures& pictures,
                    MenuCaptions& captions) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = menuScreen(menu, "levelSelectionScreen", "CHOOSE A LEVEL");
    Transform& s = screen.transform();
    m.levelSelectionScreen = &screen;

    Image& picture =
        image(w, "levelScreenPlaceholder", s, {{0.5f, 1}, {0, -180}, {768, 432}}, Color::white());
    m.levelScreenPlaceholder = &picture;
    for (const auto& p : pictures)
        m.levelScreens.push_back(p);
    if (!pictures.empty())
        picture.sprite = pictures.front();
    captions.levelName = &label(w, "LevelName", s, {{0.5f, 1}, {0, -630}, {768, 70}}, "", 48);

    Button& left = menuButton(
        menu, "LeftArrowOnLevelPressed", s, {{0.5f, 1}, {-500, -350}, {120, 120}}, "",
        [](MainMenuScript& x) { x.LeftArrowOnLevelPressed(); }, Color::clear());
    image(w, "Arrow", left.sceneObject().transform(), {{0.5f, 0.5f}, {0, 0}, {100, 100}},
          Color::white())
        .sprite = menu_art::arrow(false, false);
    Button& right = menuButton(
        menu, "RightArrowOnLevelPressed", s, {{0.5f, 1}, {500, -350}, {120, 120}}, "",
        [](MainMenuScript& x) { x.RightArrowOnLevelPressed(); }, Color::clear());
    Image& arrow = image(w, "rightArrowLevelSelection", right.sceneObject().transform(),
                         {{0.5f, 0.5f}, {0, 0}, {100, 100}}, Color::white());
    arrow.sprite = menu_art::arrow(true, false);
    m.rightArrowLevelSelection = &arrow;
    m.rightArrowSpriteReplacement = menu_art::arrow(true, true);

    // One button a level, locked until the level before it is finished.
    const float spacing = 220;
    const float first = -spacing * static_cast<float>(levels.size() - 1) / 2;
    float x = first;
    for (const auto& [number, level] : levels) {
        Button& b = button(w, "Level" + std::to_string(number), s,
                           {{0.5f, 0}, {x, 190}, {180, 180}}, "", colors::quiet);
        b.interactable = false;
        SceneObject& o = b.sceneObject();
        auto& selection = o.addComponent<LevelSelection>();
        selection.levelNumber = number;
        Image& padlock =
            image(w, "Lock", o.transform(), {{0.5f, 0.5f}, {0, 0}, {110, 110}}, Color::white());
        padlock.sprite = menu_art::padlock();
        selection.lockImage = &padlock;
        // The button's own "Text" child shows the number once it opens.
        selection.levelText = o.transform().find("Text")->sceneObject().getComponent<TextLabel>();
        selection.levelText->fontSize = 72;
        hidden(selection.levelText->sceneObject());
        callOnClick(b, selection, &LevelSelection::LevelChange);
        x += spacing;
    }
    menuButton(
        menu, "SetSelectedLevel", s, {{0, 0}, {40, 40}, {420, 100}}, "BACK TO GARAGE",
        [](MainMenuScript& x) { x.SetSelectedLevel(); }, colors::quiet);
}

void instructions(Menu& menu, MenuCaptions& captions) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = menuScreen(menu, "instructionScreen", "HOW TO PLAY");
    Transform& s = screen.transform();
    m.instructionScreen = &screen;
    label(w, "Body", s, {{0.5f, 1}, {0, -200}, {1300, 300}}, kInstructions, 40);

    captions.controlMode = &label(w, "ControlMode", s, {{0.5f, 0.5f}, {0, -40}, {900, 70}}, "", 44);
    const char* modes[] = {"BUTTONS", "TILT", "WHEEL"};
    for (int k = 0; k < 3; ++k) {
        menuButton(menu, "SetControlsType" + std::to_string(k), s,
                   {{0.5f, 0.5f}, {-400.0f + 400.0f * static_cast<float>(k), -160}, {340, 100}},
                   modes[k], [k](MainMenuScript& x) { x.SetControlsType(k); });
    }
    label(w, "MusicLabel", s, {{0.5f, 0}, {-480, 200}, {240, 70}}, "MUSIC", 44);
    SceneObject& slider = element(w, "musicVolume", s, {{0.5f, 0}, {80, 200}, {800, 60}});
    auto& volume = slider.addComponent<Slider>();
    volume.setValueWithoutNotify(1);
    const Ref<MainMenuScript> target(m);
    volume.onValueChanged.addListener([target](float) {
        if (target)
            target->ChangeVolume();
    });
    m.musicVolume = &volume;
    menuButton(
        menu, "SetSelectedLevel", s, {{0, 0}, {40, 40}, {420, 100}}, "BACK",
        [](MainMenuScript& x) { x.SetSelectedLevel(); }, colors::quiet);
}

// The coin balance and the free-coins video button stay up on every screen.
void coinsAndVideo(Menu& menu) {
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    Transform& c = menu.canvas;
    image(w, "CoinIcon", c, {{1, 1}, {-330, -40}, {80, 80}}, Color::white()).sprite =
        menu_art::coin();
    m.MainMenuPoints =
        &label(w, "MainMenuPoints", c, {{1, 1}, {-40, -40}, {280, 80}}, "0", 56, colors::gold);
    m.MainMenuPoints->alignment = TextAlignment::MiddleLeft;

    // The panel comes after the button, so it covers it when open.
    Button& video = button(w, "videoButton", c, {{1, 1}, {-40, -150}, {360, 100}}, "+500 FREE");
    SceneObject& panelObject = hidden(fill(w, "FreeCoinsPanel", c));
    Transform& p = panelObject.transform();
    Transform& win =
        dialog(w, p, {1000, 620}, "FREE COINS", "Watch a short video and get 500 coins.");
    auto& freeCoins = panelObject.addComponent<FreeCoins>();
    freeCoins.coins =
        &label(w, "coins", win, {{0.5f, 0.5f}, {0, -40}, {600, 80}}, "", 56, colors::gold);
    Button& watch = button(w, "PlayVideo", win, {{0.5f, 0}, {-230, 60}, {400, 110}}, "WATCH");
    callOnClick(watch, freeCoins, [](FreeCoins& f) { f.PlayVideo(); });
    Button& close =
        button(w, "ClosePlanel", win, {{0.5f, 0}, {230, 60}, {400, 110}}, "CLOSE", colors::quiet);
    callOnClick(close, freeCoins, [](FreeCoins& f) { f.ClosePlanel(); });
    callOnClick(video, panelObject, [](SceneObject& panel) { panel.setActive(true); });
    m.videoButton = &video;
}

// Created before the menu: it decides on creation, before the menu moves the rate cycle on.
void rateUsPrompt(World& w) {
    SceneObject& root = canvas(w, "RateUsPopup", 20);
    auto& popup = root.addComponent<services::RateUsPopup>();
    SceneObject& window = hidden(fill(w, "RateUsWindow", root.transform()));
    Transform& r = window.transform();
    Transform& b = dialog(w, r, {1100, 560}, "Enjoying Lapline?",
                          "A rating on the store helps a lot. It takes a minute.");
    popup.window = &window;
    const std::array<std::pair<const char*, const char*>, 3> answers{
        {{"NeverButton", "NO, THANKS"}, {"LaterButton", "LATER"}, {"RateButton", "RATE NOW"}}};
    for (size_t k = 0; k < answers.size(); ++k) {
        Button& a = button(w, answers[k].first, b,
                           {{0.5f, 0}, {-340.0f + 340.0f * static_cast<float>(k), 60}, {300, 110}},
                           answers[k].second, k == 2 ? colors::button : colors::quiet);
        callOnClick(a, popup, [k](services::RateUsPopup& x) {
            if (k == 0)
                x.Never();
            else if (k == 1)
                x.Later();
            else
                x.Rate();
        });
    }
    // The prompt is the rating dialog the analytics manager's rating event is meant for.
    popup.onAnswered.addListener([](const std::string& answer) {
        if (auto* analytics = TovarnSDKSlim::AnalyticsManager::Instance())
            analytics->LogRateUsEvent(answer);
    });
    root.addComponent<RateUsOnReturn>().popup = &popup;
}

}  // namespace

LevelPictures levelPictures(const LevelSet& levels) {
    LevelPictures pictures;
    for (const auto& [number, level] : levels)
        pictures.push_back(menu_art::levelPicture(level, number));
    return pictures;
}

void buildMainMenuScene(World& w, const LevelSet& levels, const RaceCars& cars,
                        const LevelPictures& pictures) {
    PointerRouter::of(w);  // the UI takes each touch first
    // Its buttons stand where the banner leaves them from the start.
    keepBannerSpace(w, true);
    rateUsPrompt(w);
    SceneObject& holder = w.createObject("MainMenu");
    auto& m = holder.addComponent<MainMenuScript>();
    m.prices = carPrices();
    SceneObject& ui = canvas(w, "MenuCanvas", 0);
    Menu menu{w, m, ui.transform()};
    auto& captions = holder.addComponent<MenuCaptions>();
    captions.menu = &m;
    for (const CarData& car : cars.garage)
        captions.carNames.push_back(car.name);
    for (const auto& [number, level] : levels)
        captions.levelNames.push_back("Level " + std::to_string(number) + ": " + level.name);

    garage3d(menu, cars);
    carSelection(menu, m.prices, captions);
    levelSelection(menu, levels, pictures, captions);
    instructions(menu, captions);
    coinsAndVideo(menu);
    addNativeAdPanel(w, ui.transform(), {{0, 1}, {40, 40}, {420, 132}});
    w.createObject("AdRewardManager").addComponent<AdRewardManager>();
}

void registerFrontEndScenes(World& world, const LevelSet& levels,
                            std::shared_ptr<const RaceCars> cars) {
    world.scenes().add(0, "Start", [](World& w) { buildStartScene(w); });
    // The level pictures are drawn at each menu entry (8 ms) and go with the menu, rather than
    // taking 2 MB of a race's memory.
    world.scenes().add(1, "MainMenu", [levels, cars](World& w) {
        buildMainMenuScene(w, levels, *cars, levelPictures(levels));
    });
}

}  // namespace lapline
