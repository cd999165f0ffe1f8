/*
 * Simulates an ad network inside the process: calls change an ad's status at once, while their
 * outcomes are queued and fired from frameBoundary, which an AdDelivery system in each world calls
 * every frame. A full-screen ad goes from show(), which reserves showing_ and takes the input,
 * through present() and tick() to close(), which hands input and time back. There is one showing_
 * slot, so one full-screen ad at a time. World pointers are kept raw, so worldGone and liveWorlds
 * must keep them from being used after a world has died.
 */
#include "services/ads/AdNetwork.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/EngineSystem.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/math/UniformDraw.h"
#include "services/ads/BannerView.h"

namespace lapline::services::ads {

// While a full-screen ad is up the game's input source feeds the ad: the game sees no keys
// and no touches; a tap goes to the ad, the back key closes it when it may be closed.
class AdInputGate final : public InputSource {
public:
    explicit AdInputGate(std::shared_ptr<InputSource> inner) : inner_(std::move(inner)) {}
    const std::shared_ptr<InputSource>& inner() const { return inner_; }

    // Reads the real source first, passes presses on to the network, then blanks the frame for the
    // game. The network only notes or queues what was pressed, so this gate is never removed from
    // within its own fill.
    void fill(InputFrame& frame) override {
        if (inner_)
            inner_->fill(frame);
        const bool back = frame.keysHeld.contains("escape");
        // Counts the change from up to down, so a key held over many frames is one press.
        if (back && !backHeld_)
            adNetwork().backPressed();
        backHeld_ = back;
        for (const Touch& t : frame.touches) {
            if (t.phase == TouchPhase::Began)
                adNetwork().touched(t.position);
        }
        frame.keysHeld.clear();
        frame.touches.clear();
        // A fixed reading, so that tilting the device does not reach the game either.
        frame.acceleration = {0, -1, 0};
    }

private:
    std::shared_ptr<InputSource> inner_;
    bool backHeld_ = true;  // a key already down when the ad opened is not a press
};

namespace {

// Worlds with the delivery hook installed and still alive.
std::set<World*>& liveWorlds() {
    // Lets the network's destructor tell whether a world pointer it still holds may be used.
    static std::set<World*> worlds;
    return worlds;
}

// Hands the network the start of every frame of its world.
class AdDelivery final : public EngineSystem {
public:
    explicit AdDelivery(World& world) : world_(world) { liveWorlds().insert(&world); }
    ~AdDelivery() override {
        liveWorlds().erase(&world_);
        adNetwork().worldGone(world_);
    }
    // Looks the network up on every frame, so a world's hook goes on working after resetAdNetwork
    // has replaced the network.
    void readInput(World& world) override { adNetwork().frameBoundary(world); }

private:
    World& world_;
};

std::unique_ptr<AdNetwork>& theNetwork() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}

bool inRect(Vec2 p, const Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

bool knows(const FormatSettings& format, const std::string& adUnitId) {
    return std::find(format.adUnits.begin(), format.adUnits.end(), adUnitId) !=
           format.adUnits.end();
}

}  // namespace

AdNetwork& adNetwork() {
    auto& network = theNetwork();
    if (!network)
        network = std::make_unique<AdNetwork>(AdsSettings::load());
    return *network;
}

void resetAdNetwork(AdsSettings settings) {
    // The new network is complete before the assignment destroys the old one, whose destructor
    // takes its ad off the screen.
    theNetwork() = std::make_unique<AdNetwork>(std::move(settings));
}

void resetAdNetwork() {
    resetAdNetwork(AdsSettings::load());
}

AdNetwork::AdNetwork(AdsSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

AdNetwork::~AdNetwork() {
    // Undoes what show() and present() did to the world. An ad not yet presented has taken the
    // input but not paused the application, hence the inner test.
    if (showing_ && liveWorlds().contains(showing_->world)) {
        showing_->overlay.close();
        giveBackInput(*showing_->world, *showing_);
        if (showing_->presented)
            showing_->world->setAppPaused(false);
    }
    if (bannerWorld_ && liveWorlds().contains(bannerWorld_))
        bannerOverlay_.hide();
}

// ---------------------------------------------------------------- the screen

const Ad* AdNetwork::fullScreenAd() const {
    return showing_ && showing_->presented ? showing_->ad.get() : nullptr;
}

bool AdNetwork::closeOffered() const {
    if (!fullScreenAd())
        return false;
    // elapsed moves only in tick(), so the answer holds for the whole frame. With a delay of 5,
    // 4.9 seconds gives false and 5.0 gives true.
    return showing_->elapsed >= fullScreenSettings(*showing_->ad).closeButtonDelay;
}

const BannerView* AdNetwork::visibleBanner() const {
    auto banner = banner_.lock();
    return banner && banner->status() == AdStatus::Loaded ? banner.get() : nullptr;
}

bool AdNetwork::clickClose() {
    // Recorded before the checks, so refused clicks show up in the call log too.
    calls_.record("Screen.clickClose");
    if (!closeOffered())
        return false;
    // Only a request: the next tick() does the closing, outside the caller's stack.
    showing_->closeRequested = true;
    return true;
}

bool AdNetwork::clickCreative() {
    calls_.record("Screen.clickCreative");
    const Ad* ad = fullScreenAd();
    World* world = engine();
    if (!ad || ad->format() != AdFormat::Interstitial || !world)
        return false;
    auto keep = showing_->ad;
    // The shared pointer keeps the ad alive until the event fires, and the status is tested then
    // because the ad may be destroyed in between.
    schedule(*world, 0, [keep] {
        if (keep->status() != AdStatus::Destroyed)
            keep->deliverLeftApplication();
    });
    return true;
}

bool AdNetwork::clickBanner() {
    calls_.record("Screen.clickBanner");
    auto banner = banner_.lock();
    World* world = engine();
    if (!banner || banner->status() != AdStatus::Loaded || !world)
        return false;
    std::shared_ptr<Ad> keep = banner;
    schedule(*world, 0, [keep] {
        if (keep->status() == AdStatus::Destroyed)
            return;
        keep->deliverOpening();
        keep->deliverLeftApplication();
        keep->deliverClosed();
    });
    return true;
}

void AdNetwork::touched(Vec2 point) {
    if (!fullScreenAd())
        return;
    // Layout and touch must use the same screen size in pixels, or the close corner would not
    // match what was tapped.
    const FullScreenLayout layout = FullScreenLayout::of(screenSize());
    if (inRect(point, layout.closeButton)) {
        if (!clickClose())
            return;  // the countdown's corner is not the picture
    } else {
        clickCreative();
    }
}

// ---------------------------------------------------------------- calls

void AdNetwork::initialize(std::function<void(const InitializationStatus&)> completion) {
    calls_.record("MobileAds.initialize");
    World* world = engine();
    // In each of these cases completion is never called, so callers must not depend on it to go
    // on.
    if (!world || !settings_.initializationCompletes || !completion)
        return;
    schedule(*world, settings_.initializationLatency, [completion = std::move(completion)] {
        InitializationStatus status;
        for (const char* adapter : {"AppLovin", "IronSource", "VendorAds"})
            status.adapters[adapter] = AdapterStatus::Ready;
        completion(status);
    });
}

void AdNetwork::load(Ad& ad, const AdRequest& request) {
    calls_.record(
        std::string(ad.className()) + ".loadAd",
        {{"serial", ad.serial()}, {"adUnitId", ad.adUnitId()}, {"request", request.steps()}});
    // A destroyed ad cannot be revived and one on the screen cannot be reloaded; the call is still
    // in the log.
    if (ad.status_ == AdStatus::Destroyed || ad.status_ == AdStatus::Showing)
        return;
    // The cast gives the branches a common base type, so the result is a reference into settings_
    // and not a copy.
    const FormatSettings& format = ad.format() == AdFormat::Banner ? settings_.banner
                                   : ad.format() == AdFormat::Interstitial
                                       ? static_cast<const FormatSettings&>(settings_.interstitial)
                                       : settings_.rewarded;
    ad.status_ = AdStatus::Loading;
    prefetchCreative(format.creative);
    const std::uint64_t generation = ++ad.loadGeneration_;
    // Both draws happen for every load, so one load's outcome never shifts another's.
    const float latency =
        format.minLoadLatency + draw() * (format.maxLoadLatency - format.minLoadLatency);
    // A draw lies in [0, 1), so a fillRate of 1 fills every time and 0 never does. For the
    // latency, limits of 1 and 3 with a draw of 0.25 give 1.5 seconds.
    const bool filled = draw() < format.fillRate;
    const bool known = knows(format, ad.adUnitId());
    const std::string message = !known ? settings_.unknownAdUnitMessage : format.noFillMessage;
    World* world = engine();
    if (!world)
        return;
    auto keep = ad.shared_from_this();
    schedule(*world, latency, [this, world, keep, generation, ok = known && filled, message] {
        // Drops outdated outcomes: after two loads in a row the counter is 2, so the first one,
        // which carries 1, returns here. A destroyed ad fails the status test.
        if (keep->status_ != AdStatus::Loading || keep->loadGeneration_ != generation)
            return;
        if (ok) {
            // Status and banner are set before the event, so a listener may call show() or
            // visibleBanner() straight away.
            keep->status_ = AdStatus::Loaded;
            if (keep->format() == AdFormat::Banner) {
                auto banner = std::static_pointer_cast<BannerView>(keep);
                banner_ = banner;
                bannerWorld_ = world;
                bannerOverlay_.show(*world, banner->size(), banner->position(), density(),
                                    settings_.banner.creative, screenSize());
            }
            keep->deliverLoaded();
        } else {
            keep->status_ = AdStatus::Failed;
            keep->deliverFailedToLoad(message);
        }
    });
}

bool AdNetwork::isLoaded(const Ad& ad) {
    calls_.record(std::string(ad.className()) + ".isLoaded", {{"serial", ad.serial()}});
    return ad.status_ == AdStatus::Loaded;
}

void AdNetwork::show(Ad& ad) {
    calls_.record(std::string(ad.className()) + ".show", {{"serial", ad.serial()}});
    World* world = engine();
    if (!world)
        return;
    const bool rewarded = ad.format() == AdFormat::Rewarded;
    auto keep = ad.shared_from_this();
    // Only rewarded ads report a failed show; for an interstitial the call just has no effect.
    // keep is captured by reference here and copied into the queued event, so this must not be
    // called once keep has been moved from.
    auto failToShow = [&](std::string message) {
        if (!rewarded)
            return;
        schedule(*world, 0, [keep, message = std::move(message)] {
            if (keep->status_ != AdStatus::Destroyed)
                keep->deliverFailedToShow(message);
        });
    };
    if (ad.status_ != AdStatus::Loaded) {
        failToShow("The ad is not ready to be shown.");
        return;
    }
    // The refused ad stays Loaded and can be shown later, unlike the drawn failure below, which
    // sets Failed and calls for a new load.
    if (showing_) {
        failToShow("Another ad is being shown.");
        return;
    }
    if (rewarded && draw() < settings_.rewarded.showFailRate) {
        ad.status_ = AdStatus::Failed;
        failToShow(settings_.rewarded.showFailMessage);
        return;
    }
    ad.status_ = AdStatus::Showing;
    // Reserves the slot at once, so a second show() is refused even before this ad is presented.
    showing_.emplace();
    showing_->ad = std::move(keep);
    showing_->world = world;
    // From the next frame's input on, which is read before the ad comes up.
    takeInput(*world, *showing_);
}

AdNetwork::Showing::Showing() = default;

void AdNetwork::destroy(Ad& ad) {
    calls_.record(std::string(ad.className()) + ".destroy", {{"serial", ad.serial()}});
    // An ad already on the screen stays there until closed; it only stops reporting.
    ad.status_ = AdStatus::Destroyed;
    // An expired banner locks to null and matches no ad, so destroying some other ad leaves the
    // visible banner alone.
    if (banner_.lock().get() == &ad) {
        bannerOverlay_.hide();
        banner_.reset();
    }
}

float AdNetwork::density() {
    return density(screenSize());
}

float AdNetwork::density(Vec2 screen) const {
    if (settings_.density > 0)
        return settings_.density;
    // The shorter side counts, so turning the screen changes nothing: 1080 by 1920 gives 3, and
    // 300 by 500 is raised to 1.
    return std::max(1.0f, std::min(screen.x, screen.y) / 360.0f);
}

Vec2 AdNetwork::screenSize() {
    World* world = World::currentOrNull();
    if (Input* input = world ? Input::of(*world) : nullptr)
        return {static_cast<float>(input->screenWidth()),
                static_cast<float>(input->screenHeight())};
    return {1920, 1080};
}

int AdNetwork::safeAreaWidth() {
    return safeAreaWidth(screenSize());
}

int AdNetwork::safeAreaWidth(Vec2 screen) const {
    // At 1920 by 1080 the density is 3 and the width 640; fractions are rounded down.
    return static_cast<int>(std::floor(screen.x / density(screen)));
}

// ---------------------------------------------------------------- delivery

World* AdNetwork::engine() {
    World* world = World::currentOrNull();
    // Installed on the first call made in a world. Without this hook nothing queued for that world
    // would be delivered.
    if (world && !world->system<AdDelivery>())
        world->addSystem<AdDelivery>(*world);
    return world;
}

void AdNetwork::schedule(World& world, double delay, std::function<void()> fire) {
    // Real time, because present() sets the time scale to 0 and game time would stand still. The
    // order number settles ties.
    pending_.push_back({&world, world.time().realTime + delay, ++order_, std::move(fire)});
}

float AdNetwork::draw() {
    return uniform::unit(random_);
}

void AdNetwork::frameBoundary(World& world) {
    const double now = world.time().realTime;
    // Due entries leave the queue before any of them fires: callbacks may schedule more, which
    // would upset a loop over pending_. What they add waits for a later frame, even with no delay.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The small margin lets an entry fire on its frame despite rounding in the time sums.
        if (it->world == &world && it->due <= now + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due)
        p.fire();
    // Runs after the callbacks, so an ad that a loaded event has just asked to show is presented
    // in this same pass.
    if (showing_ && showing_->world == &world) {
        if (!showing_->presented)
            present(world);
        else
            tick(world);
    }
}

void AdNetwork::worldGone(World& world) {
    // Drops everything that points at the dying world, without events; nothing is given back
    // because the world is going away.
    std::erase_if(pending_, [&](const Pending& p) { return p.world == &world; });
    if (showing_ && showing_->world == &world)
        showing_.reset();
    if (bannerWorld_ == &world)
        bannerWorld_ = nullptr;
}

const FullScreenSettings& AdNetwork::fullScreenSettings(const Ad& ad) const {
    if (ad.format() == AdFormat::Rewarded)
        return settings_.rewarded;
    return settings_.interstitial;
}

void AdNetwork::present(World& world) {
    Showing& s = *showing_;
    s.presented = true;
    s.startedAt = world.time().realTime;
    // The listener runs before the time scale is saved, so a scale it sets is the one that close()
    // restores.
    if (s.ad->status_ != AdStatus::Destroyed)
        s.ad->deliverOpening();
    s.overlay.open(world, *s.ad, fullScreenSettings(*s.ad).creative, screenSize());
    s.savedTimeScale = world.time().timeScale;
    world.setTimeScale(0);
    world.setAppPaused(true);
    tick(world);
}

void AdNetwork::tick(World& world) {
    Showing& s = *showing_;
    s.elapsed = static_cast<float>(world.time().realTime - s.startedAt);
    const FullScreenSettings& fs = fullScreenSettings(*s.ad);
    float progress = -1;
    if (s.ad->format() == AdFormat::Rewarded) {
        const RewardedSettings& r = settings_.rewarded;
        // A duration of 10 at 4 seconds gives 0.4; a duration of zero counts as complete instead
        // of dividing by it. Interstitials keep -1.
        progress = r.duration > 0 ? s.elapsed / r.duration : 1.0f;
        // Comes before the close step below, so when both fall in one frame the reward is reported
        // first. The flag limits it to one reward for each showing.
        if (!s.rewardEarned && s.elapsed >= r.rewardAfter) {
            s.rewardEarned = true;
            if (s.ad->status_ != AdStatus::Destroyed)
                s.ad->deliverEarnedReward(Reward{{}, r.rewardType, r.rewardAmount});
        }
    }
    s.overlay.update(closeOffered(), fs.closeButtonDelay - s.elapsed, progress);
    if (device::headless() && s.elapsed >= fs.headlessCloseAfter)
        s.closeRequested = true;
    // Must stay last: close() empties showing_, which leaves s dangling.
    if (s.closeRequested)
        close(world);
}

void AdNetwork::close(World& world) {
    // Moved out and cleared first, so a listener of the closed event finds the slot free and can
    // show the next ad.
    Showing s = std::move(*showing_);
    showing_.reset();
    s.overlay.close();
    giveBackInput(world, s);
    // A scale other than 0 was set by someone while the ad was up, and is kept.
    if (world.time().timeScale == 0)
        world.setTimeScale(s.savedTimeScale);
    world.setAppPaused(false);
    if (s.ad->status_ != AdStatus::Destroyed) {
        s.ad->status_ = AdStatus::Shown;
        s.ad->deliverClosed();
    }
}

void AdNetwork::takeInput(World& world, Showing& s) {
    Input* input = Input::of(world);
    if (!input)
        return;
    // The gate wraps the earlier source and goes on reading it; the same pointer is kept for
    // giveBackInput. In a world without Input the gate stays empty and nothing is given back.
    s.previousInput = input->sharedSource();
    s.gate = std::make_shared<AdInputGate>(s.previousInput);
    input->setSource(s.gate);
}

void AdNetwork::giveBackInput(World& world, const Showing& s) {
    Input* input = Input::of(world);
    // Whoever set another source meanwhile keeps it.
    if (input && s.gate && input->source() == s.gate.get())
        input->setSource(s.previousInput);
}

}  // namespace lapline::services::ads
