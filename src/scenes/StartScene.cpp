#include "ads/BannerSpace.h"
#include "analytics/TovarnSDKSlimAnalyticsManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MainCamera.h"
#include "engine/ui/PointerRouter.h"
#include "frontend/BootStrapScript.h"
#include "frontend/ConscentPopup.h"
#include "frontend/Splash.h"
#include "menus/MenuUi.h"
#include "scenes/AdsObject.h"
#include "scenes/FrontEndScenes.h"
#include "scenes/GameAudio.h"

namespace lapline {

namespace {

using namespace menu_ui;

constexpr char kConsentTitle[] = "Before you race";
constexpr char kConsentText[] =
    "Lapline is free because it shows ads. With your consent, we and our partners use an "
    "identifier of this device to show ads that suit you and to count how the game is "
    "played. Nothing of this starts until you accept.";

// Every component that may talk to a service (cross-promotion downloads, ads, analytics)
// lives below this object, which stays inactive until consent is on record; an inactive
// object's components never run.
SceneObject& consentGated(World& w) {
    SceneObject& gated = w.createObject("quillManager");
    gated.setActive(false);
    SceneObject& analytics = w.createObject("AnalyticsManager", gated.transform());
    // It moves itself to the persistent objects when it starts.
    analytics.addComponent<TovarnSDKSlim::AnalyticsManager>().DontDestroyLoad = true;
    return gated;
}

Splash& splashScreen(World& w) {
    SceneObject& o = canvas(w, "splash", 0);
    backdrop(w, "Background", o.transform(), Color{0.05f, 0.07f, 0.12f, 1});
    label(w, "Title", o.transform(), {{0.5f, 0.5f}, {0, 120}, {1400, 220}}, "LAPLINE", 180,
          colors::button);
    label(w, "Tagline", o.transform(), {{0.5f, 0.5f}, {0, -40}, {1400, 80}}, "arcade racing", 56);
    auto& splash = o.addComponent<Splash>();
    splash.setEnabled(false);  // until consent is on record
    return splash;
}

void consentPopup(World& w, Splash& splash, SceneObject& gated) {
    SceneObject& root = canvas(w, "ConscentPopup", 10);
    Transform& r = root.transform();
    Transform& win = dialog(w, r, {1280, 760}, kConsentTitle, kConsentText, 40);

    auto& popup = root.addComponent<ConscentPopup>();
    Button& privacy = button(w, "PrivacyPolicy", win, {{0.5f, 0}, {-300, 70}, {460, 110}},
                             "PRIVACY POLICY", colors::quiet);
    callOnClick(privacy, popup, [](ConscentPopup& p) { p.PrivacyPolicy(); });

    SceneObject& accept = element(w, "acceptButton", win, {{0.5f, 0}, {300, 70}, {460, 110}});
    Button& ok = button(w, "ConscentAccept", accept.transform(), {{0.5f, 0.5f}, {0, 0}, {460, 110}},
                        "ACCEPT");
    callOnClick(ok, popup, [](ConscentPopup& p) { p.ConscentAccept(); });
    accept.setActive(false);  // shown 1 s after the popup

    popup.splash = &splash;
    popup.quillManager = &gated;
    popup.acceptButton = &accept;
}

}  // namespace

void buildStartScene(World& w) {
    PointerRouter::of(w);  // the UI takes each touch first
    // No banner comes before consent, and the start scene is gone before one could.
    keepBannerSpace(w, false);
    SceneObject& camera = w.createObject("Main Camera");
    camera.setTag(kMainCameraTag);
    camera.addComponent<Camera>().background = Color{0.05f, 0.07f, 0.12f, 1};

    // Loaded once a process, so there is only ever one music object.
    buildMusicObject(w);

    w.createObject("BootStrapScript").addComponent<BootStrapScript>();
    Splash& splash = splashScreen(w);
    SceneObject& gated = consentGated(w);
    addCrossPromotionAndAds(w, gated);
    consentPopup(w, splash, gated);
}

}  // namespace lapline
