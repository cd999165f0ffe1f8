#include "frontend/StoredSettings.h"

namespace lapline::stored {

namespace {
constexpr Type I = Type::Int;
constexpr Type F = Type::Float;
constexpr Type S = Type::String;
constexpr char kPurchase[] = "car purchase: 1";
constexpr char kPurchaseMeaning[] = "garage slot bought (1) or not (0)";
constexpr char kAdIdWriter[] = "cross-promotion start-up, from the remote settings";
}  // namespace

const std::array<Key, 39>& table() {
    static const std::array<Key, 39> keys{{
        {"scores", I, "0",
         "race finish +1000 or +400; free-coin reward +500; car purchase, balance - price",
         "coin balance"},
        {"carPurchased", I, "", "car purchase: the balance after it",
         "balance after the last purchase"},
        {"purchaseState", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState2", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState3", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState4", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState5", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState6", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState7", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState8", I, "0", kPurchase, kPurchaseMeaning},
        {"purchaseState9", I, "0", kPurchase, kPurchaseMeaning},
        {"SelectedCar", I, "0", "a garage play button", "garage slot that races"},
        {"ControlSettings", I, "0", "the control-mode choices",
         "steering: 0 on-screen buttons, 1 tilt, 2 steering wheel"},
        {"CompletedLevels", I, "0", "menu set-up, raised to 2; race won, build index + 1",
         "highest build index + 1 of a level won"},
        {"LevelComplete", I, "1", "race finished in any position, raised to the build index",
         "level n's button opens when it is at least n"},
        {"lastloadedLevel", I, "0", "launch 0; level set-up, its build index; menu set-up 1",
         "0: the menu is entered right after launch"},
        {"last", I, "", "launch and level set-up: the scene's build index",
         "build index of the scene that wrote it last"},
        {"ConsentPopUp", I, "0", "consent accepted 1; ad start-up after passing it on 2",
         "0 no consent, 1 given, 2 given and passed on"},
        {"RatePopUp", I, "10", "rate-us popup 1 on rate; menu creation +1 while not 10",
         "rate-popup and menu-interstitial cycle"},
        {"RateURL", S, "", "cross-promotion start-up: this game's store link", "link for rating"},
        {"NUMOFLEVELPLAYED", I, "", "rate-us popup: -1 when the player declines for good",
         "the player declined to rate"},
        {"Initiilzed", I, "0", "cross-promotion start-up: 1 after the first download chain",
         "the cross-promotion data were loaded once"},
        {"AndriodBanner", S, "", kAdIdWriter, "ad unit identifier"},
        {"IosBanner", S, "", kAdIdWriter, "ad unit identifier"},
        {"AndriodInterstitial", S, "", kAdIdWriter, "ad unit identifier"},
        {"IosInterstitial", S, "", kAdIdWriter, "ad unit identifier"},
        {"AndroidRewarded", S, "", kAdIdWriter, "ad unit identifier"},
        {"IosRewarded", S, "", kAdIdWriter, "ad unit identifier"},
        {"AndriodAppId", S, "", kAdIdWriter, "ads app id"},
        {"IosAppId", S, "", kAdIdWriter, "ads app id"},
        {"Andriod_UAds", S, "", kAdIdWriter, "ad network game id"},
        {"Ios_UAds", S, "", kAdIdWriter, "ad network game id"},
        {"lastAdLoaded_Quill", I, "0", "cross-promotion rotation",
         "position of the next app to cache"},
        {"MusicVolume", F, "1", "the music slider of the instructions screen",
         "music volume, 0 ... 1, restored at launch"},
        {"SoundEffectsVolume", F, "1", "the sound-effects slider of the instructions screen",
         "volume of the race's sounds (engine, tyres, knocks, beeps, fanfare), 0 ... 1"},
        {"BestTime<n>", F, "0", "a finish of level n that beats it",
         "level n's best time in seconds, for the level choice; 0: not finished yet"},
        {"BestPlace<n>", I, "0", "a finish of level n that beats it",
         "level n's best place (1 a win), for the level choice; 0: not finished yet"},
        {"pendingReward", I, "0",
         "rewarded video earned +500; paid at its close, at quit or at the next launch: back to 0",
         "coins of a video watched to its reward and not paid yet"},
        {"(PlayerPref)", S, "", "a PlayerPref component's SetPlayerPref",
         "any key configured in a scene, int, float or string"},
    }};
    return keys;
}

}  // namespace lapline::stored
