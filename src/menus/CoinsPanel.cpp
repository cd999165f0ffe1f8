#include "menus/CoinsPanel.h"

#include "engine/core/World.h"
#include "frontend/FreeCoins.h"
#include "frontend/MainMenuScript.h"
#include "looks/MenuArt.h"

namespace lapline {

using namespace menu_ui;

void buildCoinsAndFreeCoins(Menu& menu) {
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
        dialog(w, p, {1000, 620}, "FREE COINS", "Watch a short video and get 500 coins.", 44, 200);
    auto& freeCoins = panelObject.addComponent<FreeCoins>();
    freeCoins.coins = &label(w, "coins", win, {{0.5f, 1}, {0, -kDialogBody - 210}, {600, 70}}, "",
                             56, colors::gold);
    Button& watch = button(w, "PlayVideo", win, {{0.5f, 0}, {-230, 60}, {400, 110}}, "WATCH");
    callOnClick(watch, freeCoins, [](FreeCoins& f) { f.PlayVideo(); });
    Button& close =
        button(w, "ClosePlanel", win, {{0.5f, 0}, {230, 60}, {400, 110}}, "CLOSE", colors::quiet);
    callOnClick(close, freeCoins, [](FreeCoins& f) { f.ClosePlanel(); });
    callOnClick(video, panelObject, [](SceneObject& panel) { panel.setActive(true); });
    m.videoButton = &video;
}

}  // namespace lapline
