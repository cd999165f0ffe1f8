#include "menus/GarageScreen.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/files/ConfigFile.h"
#include "engine/files/Folders.h"
#include "engine/render/Camera.h"
#include "engine/render/MainCamera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "frontend/CameraTouchMovementScript.h"
#include "frontend/MenuCaptions.h"
#include "gamedata/CarIdentity.h"
#include "looks/CarModel.h"
#include "looks/MenuArt.h"
#include "menus/GarageDisplay.h"

namespace lapline {

using namespace menu_ui;

namespace {

constexpr float kDiscHeight = 0.08f;
// The bars' shortest fill: the slowest car still has some.
constexpr float kLeastBar = 0.15f;

void garage3d(Menu& menu, const std::vector<CarData>& cars) {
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
    for (size_t k = 0; k < cars.size(); ++k) {
        const CarData& data = cars[k];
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

    // The pivot starts aside, so the camera glides in to the first car. The camera looks a
    // little below the car, which stands in the band between its name and the buttons.
    SceneObject& pivot = w.createObject("cameraPivotObject");
    pivot.transform().setPosition({6, 0, 0});
    SceneObject& camera = w.createObject("Main Camera", pivot.transform());
    camera.setTag(kMainCameraTag);
    camera.transform().setLocalPosition({0, 3.0f, -10.5f});
    camera.transform().lookAt(pivot.transform().position() + Vec3{0, -1.5f, 0});
    camera.addComponent<Camera>().background = {0.10f, 0.12f, 0.18f, 1};
    m.cameraPivotObject = &pivot;
}

// How far the car's tuning puts it between the garage's slowest and best, for its bars.
struct CarStats {
    float topSpeedKmh = 0, acceleration = 0, grip = 0;  // acceleration: engine force / mass
};

CarStats carStats(const CarData& car) {
    const CarSettings& t = car.tuning;
    return {t.topSpeedKmh, t.mass > 0 ? t.engineForce / t.mass : 0, t.grip};
}

// Each car's bars: its figures between the garage's lowest and highest.
std::vector<GarageDisplay::Bars> garageBars(const std::vector<CarData>& cars) {
    std::vector<CarStats> stats;
    for (const CarData& car : cars)
        stats.push_back(carStats(car));
    auto fraction = [&](float CarStats::*figure, const CarStats& s) {
        const auto [lo, hi] = std::minmax_element(
            stats.begin(), stats.end(),
            [figure](const CarStats& a, const CarStats& b) { return a.*figure < b.*figure; });
        const float span = (*hi).*figure - (*lo).*figure;
        const float t = span > 0 ? (s.*figure - (*lo).*figure) / span : 1.0f;
        return kLeastBar + (1 - kLeastBar) * t;
    };
    std::vector<GarageDisplay::Bars> bars;
    for (const CarStats& s : stats) {
        bars.push_back({fraction(&CarStats::topSpeedKmh, s), fraction(&CarStats::acceleration, s),
                        fraction(&CarStats::grip, s)});
    }
    return bars;
}

// Three rows, a name and a bar each, right of the play and purchase buttons.
void statBars(Menu& menu, Transform& s, GarageDisplay& display) {
    World& w = menu.w;
    SceneObject& panel = element(w, "CarStats", s, {{0.5f, 0}, {470, 165}, {420, 132}});
    const char* rows[][2] = {
        {"TopSpeed", "TOP SPEED"}, {"Acceleration", "ACCELERATION"}, {"Grip", "GRIP"}};
    for (size_t k = 0; k < 3; ++k) {
        const float y = -static_cast<float>(k) * 44;
        const std::string name = rows[k][0];
        TextLabel& caption =
            label(w, name, panel.transform(), {{0, 1}, {0, y}, {220, 44}}, rows[k][1], 26);
        caption.alignment = TextAlignment::MiddleLeft;
        caption.weight = FontWeight::Bold;
        Image& track = image(w, name + "Bar", panel.transform(), {{1, 1}, {0, y - 13}, {190, 18}},
                             colors::dim);
        SceneObject& fill = w.createObject("Fill", track.transform());
        RectTransform& rt = placeAt(fill, {0, 0}, {0, 0}, {0, 0});
        rt.anchorMax = {1, 1};  // the display sets how far right
        fill.addComponent<Image>().color = colors::gold;
        display.bars[k] = &rt;
    }
}

}  // namespace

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

void buildGarage(Menu& menu, const std::vector<CarData>& cars) {
    garage3d(menu, cars);
    World& w = menu.w;
    MainMenuScript& m = menu.m;
    SceneObject& screen = fill(w, "carSelectionScreen", menu.canvas);
    Transform& s = screen.transform();
    m.carSelectionScreen = &screen;
    screenTitle(w, s, "GARAGE");
    menu.captions.carName =
        &label(w, "CarName", s, {{0.5f, 1}, {0, -135}, {kTitleWidth, 70}}, "", 56);
    menu.captions.carName->shadow = colors::shadow;
    for (const CarData& car : cars)
        menu.captions.carNames.push_back(car.name);

    auto& display = screen.addComponent<GarageDisplay>();
    display.menu = &m;
    display.count = &label(w, "CarCount", s, {{0.5f, 1}, {0, -205}, {300, 50}}, "", 36);
    display.count->shadow = colors::shadow;
    display.cars = garageBars(cars);
    display.affordable = colors::button;
    display.unaffordable = {0.42f, 0.36f, 0.30f, 1};

    menuButton(
        menu, "LeftArrowPressed", s, {{0, 0.5f}, {60, 0}, {150, 200}}, "<",
        [](MainMenuScript& x) { x.LeftArrowPressed(); }, colors::quiet);
    menuButton(
        menu, "RightArrowPressed", s, {{1, 0.5f}, {-60, 0}, {150, 200}}, ">",
        [](MainMenuScript& x) { x.RightArrowPressed(); }, colors::quiet);

    // The lock icon sits left of the purchase button; the purchase and the play buttons of the
    // slots share one place. The menu shows the ones of the shown slot.
    const Place lock{{0.5f, 0}, {-320, 170}, {110, 110}};
    const Place action{{0.5f, 0}, {0, 165}, {460, 130}};
    for (int k = 1; k < MainMenuScript::kSlots; ++k) {
        const std::string suffix = k == 1 ? "" : std::to_string(k);
        Image& icon = image(w, "LockCarIcon" + suffix, s, lock, Color::white());
        icon.sprite = menu_art::padlock();
        m.lockIcon(k) = &hidden(icon.sceneObject());
        Button& buy =
            menuButton(menu, "carpurchaseButton" + std::to_string(k), s, action,
                       "BUY  " + GarageDisplay::coinsText(m.prices[static_cast<size_t>(k)]),
                       [](MainMenuScript& x) { x.CarsPurchased(); });
        SceneObject& b = buy.sceneObject();
        // The price over what is missing, while something is.
        RectTransform& price =
            placeAt(b.transform().find("Text")->sceneObject(), {0, 0}, {0, 0}, {0, 0});
        price.anchorMax = {1, 1};
        TextLabel& need = label(w, "Need", b.transform(), {{0.5f, 0}, {0, 10}, {420, 44}}, "", 30);
        need.setColor({1, 0.92f, 0.8f, 1});
        hidden(need.sceneObject());
        display.buy[static_cast<size_t>(k)] = {b.getComponent<Image>(), &price, &need};
        m.purchaseButton(k) = &hidden(b);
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
    statBars(menu, s, display);
    TextLabel& bought =
        label(w, "Bought", s, {{0.5f, 0}, {-470, 165}, {420, 130}}, "", 40, colors::gold);
    bought.weight = FontWeight::Bold;
    for (const CarData& car : cars)
        display.confirmations.push_back(wrapped(car.name + " is yours!", 420, 40));
    display.confirmation = &bought;
    hidden(bought.sceneObject());

    menuButton(
        menu, "Instructionscrn", s, {{0, 0}, {40, 30}, {420, 100}}, "HOW TO PLAY",
        [](MainMenuScript& x) { x.Instructionscrn(); }, colors::quiet);
    const char* links[][2] = {
        {"PrivacyPolicy", "PRIVACY"}, {"MoreGames", "MORE GAMES"}, {"RateApp", "LIKE US"}};
    const Op ops[] = {[](MainMenuScript& x) { x.PrivacyPolicy(); },
                      [](MainMenuScript& x) { x.MoreGames(); },
                      [](MainMenuScript& x) { x.RateApp(); }};
    for (int k = 0; k < 3; ++k) {
        menuButton(menu, links[k][0], s, {{1, 0}, {-40.0f - 370.0f * (2 - k), 30}, {350, 90}},
                   links[k][1], ops[k], colors::quiet);
    }
}

}  // namespace lapline
