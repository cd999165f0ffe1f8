#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "services/ads/Ad.h"
#include "services/ads/AdCallLog.h"
#include "services/ads/AdOverlay.h"
#include "services/ads/AdsSettings.h"

namespace lapline {
class World;
class InputSource;
}  // namespace lapline

namespace lapline::services::ads {

class AdInputGate;
class BannerView;

// Consent and set-up as the three mediation adapters hold them.
struct AdapterState {
    std::optional<bool> vendorGdprConsent;
    std::optional<bool> appLovinHasUserConsent;
    std::optional<bool> appLovinAgeRestrictedUser;
    std::optional<bool> ironSourceConsent;
    bool appLovinInitialized = false;
};

// The local test ad network behind the package: it decides each load from its settings and
// its own seeded random source, shows full-screen ads over the game and delivers every
// outcome on the main thread at the start of a frame (never from inside a call), so its
// users need no locks and no hand-over of their own.
//
// While a full-screen ad is up the application counts as paused underneath, as on a phone
// whose game is covered by the ad's screen: the engine's application-pause hooks run, game
// time stands still and the game receives no input; the ad takes the taps. Without a window
// an ad closes itself after its configured time, or earlier by a scripted click.
class AdNetwork {
public:
    explicit AdNetwork(AdsSettings settings);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    const AdsSettings& settings() const { return settings_; }
    AdCallLog& calls() { return calls_; }
    const AdapterState& adapters() const { return adapters_; }
    AdapterState& adapters() { return adapters_; }
    bool iOSAppPauseOnBackground = false;

    // --- what the screen shows ---
    // The full-screen ad that is up (opening delivered, not yet closed), or nullptr.
    const Ad* fullScreenAd() const;
    bool closeOffered() const;
    // The banner on the screen (loaded, not destroyed), or nullptr.
    const BannerView* visibleBanner() const;

    // --- the player, or a script ---
    // Closes the full-screen ad at the start of the next frame; false when no close button is
    // offered yet (or nothing is up).
    bool clickClose();
    // A tap on the interstitial's picture: it reports leaving the application.
    bool clickCreative();
    // A tap on the banner: it opens, reports leaving the application and closes again.
    bool clickBanner();

    // --- for the package's own calls ---
    void initialize(std::function<void(const InitializationStatus&)> completion);
    void load(Ad& ad, const AdRequest& request);
    void show(Ad& ad);
    void destroy(Ad& ad);
    bool isLoaded(const Ad& ad);
    std::uint64_t nextSerial() { return ++serials_; }
    // Density-independent pixels of the screen's width (the whole width is safe here).
    int safeAreaWidth();
    float density();
    Vec2 screenSize();
    // The same for a screen of that size.
    int safeAreaWidth(Vec2 screen) const;
    float density(Vec2 screen) const;

    // --- the engine side ---
    void frameBoundary(World& world);
    void worldGone(World& world);
    // A touch that began at `point` (pixels, origin bottom left) while an ad is up.
    void touched(Vec2 point);
    // The back key while an ad is up.
    void backPressed() { clickClose(); }

private:
    struct Pending {
        World* world;
        double due;  // real time of that world
        std::uint64_t order;
        std::function<void()> fire;
    };
    struct Showing {
        // Defined out of line: clang does not take the member initialisers for a default
        // constructor while AdNetwork is still incomplete.
        Showing();
        std::shared_ptr<Ad> ad;
        World* world = nullptr;
        bool presented = false;
        double startedAt = 0;
        float elapsed = 0;
        bool rewardEarned = false;
        bool closeRequested = false;
        float savedTimeScale = 1;
        std::shared_ptr<InputSource> previousInput;
        std::shared_ptr<AdInputGate> gate;
        AdOverlay overlay;
    };

    // The world calls are made in, with the delivery hook installed; nullptr without one.
    World* engine();
    void schedule(World& world, double delay, std::function<void()> fire);
    float draw();  // uniform in [0, 1)
    void present(World& world);
    void tick(World& world);
    void close(World& world);
    void takeInput(World& world, Showing& showing);
    void giveBackInput(World& world, const Showing& showing);
    const FullScreenSettings& fullScreenSettings(const Ad& ad) const;

    AdsSettings settings_;
    AdCallLog calls_;
    AdapterState adapters_;
    std::mt19937_64 random_;
    std::vector<Pending> pending_;
    std::uint64_t order_ = 0;
    std::uint64_t serials_ = 0;
    std::optional<Showing> showing_;
    std::weak_ptr<BannerView> banner_;
    World* bannerWorld_ = nullptr;
    BannerOverlay bannerOverlay_;
};

// The process's test network, made from the ads settings on first use.
AdNetwork& adNetwork();
// A fresh network with these settings (tests and tools); the old one's pending work is
// dropped and an ad it had on the screen is taken away without events.
void resetAdNetwork(AdsSettings settings);
void resetAdNetwork();

}  // namespace lapline::services::ads
