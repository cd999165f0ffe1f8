#include <array>
#include <string>
#include <utility>

#include "ads/BannerSpace.h"
#include "engine/core/World.h"
#include "engine/ui/PointerRouter.h"
#include "frontend/AdRewardManager.h"
#include "frontend/MainMenuScript.h"
#include "frontend/MenuCaptions.h"
#include "frontend/RateUsOnReturn.h"
#include "menus/CoinsPanel.h"
#include "menus/GarageScreen.h"
#include "menus/InstructionsScreen.h"
#include "menus/LevelChoiceScreen.h"
#include "menus/MenuParts.h"
#include "scenes/CrossPromoScene.h"
#include "scenes/FrontEndScenes.h"
#include "services/rateus/RateUsPopup.h"

namespace lapline {

namespace {

using namespace menu_ui;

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
                           {{0.5f, 0}, {-350.0f + 350.0f * static_cast<float>(k), 60}, {320, 110}},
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
    root.addComponent<RateUsOnReturn>().popup = &popup;
}

}  // namespace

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
    auto& captions = holder.addComponent<MenuCaptions>();
    captions.menu = &m;
    Menu menu{w, m, ui.transform(), captions};

    buildGarage(menu, cars.garage);
    buildLevelChoice(menu, levels, pictures);
    buildInstructions(menu);
    // Up over every screen: the balance and the free coins, and the native ad card.
    buildCoinsAndFreeCoins(menu);
    addNativeAdPanel(w, ui.transform(), {{0, 1}, {40, 40}, {420, 132}});
    w.createObject("AdRewardManager").addComponent<AdRewardManager>();
}

void registerFrontEndScenes(World& world, const LevelSet& levels,
                            std::shared_ptr<const RaceCars> cars) {
    // The start scene takes index 0 and the menu index 1, which leaves 2 and up for the levels.
    world.scenes().add(0, "Start", [](World& w) { buildStartScene(w); });
    // The level pictures are drawn at each menu entry (8 ms) and go with the menu, rather than
    // taking 2 MB of a race's memory.
    world.scenes().add(1, "MainMenu", [levels, cars](World& w) {
        // The captured copies of the levels and the shared cars let the menu be built again at
        // each entry. The picture list is a temporary that ends with this call; levelSelection has
        // copied its entries into the script by then.
        buildMainMenuScene(w, levels, *cars, levelPictures(levels));
    });
}

}  // namespace lapline
