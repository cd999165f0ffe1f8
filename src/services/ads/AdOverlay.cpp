#include "services/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Threads.h"
#include "engine/core/World.h"
#include "engine/files/Folders.h"
#include "engine/files/RegularFile.h"
#include "engine/image/ImageDecoder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ReservedScreen.h"
#include "engine/ui/TextLabel.h"
#include "services/ads/Ad.h"
#include "services/ads/AdNetwork.h"

namespace lapline::services::ads {

namespace {

// The canvas's reference units are the screen's pixels, so the layout's rectangles are used
// as they stand.
SceneObject& canvasRoot(World& world, const char* name, int sortingOrder, Vec2 screen) {
    SceneObject& o = world.createObject(name);
    o.markPersistent();
    auto& canvas = o.addComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    canvas.referenceResolution = screen;
    canvas.matchWidthOrHeight = 0;
    canvas.keepsClearOfReserved = false;
    return o;
}

// A child placed at `rect` (pixels from the bottom left of its parent, the whole screen).
SceneObject& child(World& world, const char* name, SceneObject& parent, const Rect& rect) {
    SceneObject& o = world.createObject(name, parent.transform());
    placeAt(o, {0, 0}, {rect.x, rect.y}, {rect.width, rect.height});
    return o;
}

TextLabel& label(World& world, const char* name, SceneObject& parent, const Rect& rect,
                 std::string text, int fontSize) {
    auto& l = child(world, name, parent, rect).addComponent<TextLabel>();
    l.setText(std::move(text));
    l.fontSize = fontSize;
    return l;
}

using CreativeFile = std::shared_ptr<const std::vector<std::uint8_t>>;
constexpr std::uintmax_t kMaxCreativeFileBytes = 16u << 20;

// Reads a creative's file; runs on a worker thread where there is one.
CreativeFile readCreative(const std::filesystem::path& path) {
    std::string error;
    const std::string bytes = readRegularFile(path, kMaxCreativeFileBytes, error).value_or("");
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

// Creatives' files by name, each read once, on a worker thread, from the first time it is
// asked for (a load). Only the file is kept: a full-screen creative decoded is megabytes, so
// it is decoded when it goes on the screen and let go with the ad.
std::map<std::string, std::shared_future<CreativeFile>>& creatives() {
    static std::map<std::string, std::shared_future<CreativeFile>> all;
    return all;
}

}  // namespace

void prefetchCreative(const std::string& creative) {
    if (creative.empty() || creatives().contains(creative))
        return;
    creatives()[creative] =
        std::async(threads::background(), readCreative, folders::appData() / creative).share();
}

std::shared_ptr<const Sprite> creativeSprite(const std::string& creative) {
    if (creative.empty())
        return nullptr;
    prefetchCreative(creative);
    const CreativeFile file = creatives()[creative].get();
    std::string error;
    auto image = image::decode(*file, &error);
    if (!image) {
        log::warning("Test ads: the creative " + creative + " cannot be read: " + error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = creative;
    texture->width = image->width;
    texture->height = image->height;
    texture->pixels = std::move(image->rgba);
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->texture = std::move(texture);
    sprite->name = creative;
    return sprite;
}

namespace {

// Text of `size` at the game's own UI scale (a full-HD reference, width and height blended),
// so its glyphs are the ones the game's labels already drew.
int textSize(int size, Vec2 screen) {
    return static_cast<int>(
        std::lround(static_cast<float>(size) * std::sqrt(screen.x / 1920 * screen.y / 1080)));
}

}  // namespace

FullScreenLayout FullScreenLayout::of(Vec2 screen) {
    const float side = std::round(0.09f * std::min(screen.x, screen.y));
    const float margin = std::round(side / 3);
    FullScreenLayout l;
    l.screen = {0, 0, screen.x, screen.y};
    l.closeButton = {screen.x - margin - side, screen.y - margin - side, side, side};
    // Above the picture's bottom edge, the full width less the margins.
    l.progressBar = {2 * margin, 2 * margin, screen.x - 4 * margin, std::round(side / 3)};
    l.label = {margin, screen.y - margin - side, 9 * side, side};
    return l;
}

void AdOverlay::open(World& world, const Ad& ad, const std::string& creative, Vec2 screenSize) {
    close();
    screen_ = screenSize;
    const FullScreenLayout layout = FullScreenLayout::of(screenSize);
    SceneObject& top = canvasRoot(world, "TestAd", kSortingOrder, screenSize);
    root_ = &top;

    // Covers the game: its taps are the ad's.
    auto& picture = child(world, "TestAdCreative", top, layout.screen).addComponent<Image>();
    picture.blocksPointer = true;
    picture.sprite = creativeSprite(creative);
    label(world, "TestAdLabel", top, layout.label,
          ad.format() == AdFormat::Rewarded ? "Test ad: rewarded video" : "Test ad: interstitial",
          textSize(48, screenSize))
        .alignment = TextAlignment::MiddleLeft;

    const int glyph = textSize(56, screenSize);
    SceneObject& closeObject = child(world, "TestAdClose", top, layout.closeButton);
    closeObject.addComponent<Image>().color = Color{0, 0, 0, 0.6f};
    auto& button = closeObject.addComponent<Button>();
    button.interactable = false;
    button.onClick.addListener([] { adNetwork().clickClose(); });
    label(world, "TestAdCloseMark", closeObject,
          {0, 0, layout.closeButton.width, layout.closeButton.height}, "X", glyph);
    close_ = &closeObject;
    countdown_ = &label(world, "TestAdCountdown", top, layout.closeButton, "", glyph).sceneObject();

    if (ad.format() == AdFormat::Rewarded) {
        child(world, "TestAdProgressTrack", top, layout.progressBar).addComponent<Image>().color =
            Color{0, 0, 0, 0.6f};
        SceneObject& bar = child(world, "TestAdProgress", top, layout.progressBar);
        bar.addComponent<Image>().color = Color{1, 0.8f, 0.1f, 1};
        progress_ = &bar;
    }
}

void AdOverlay::update(bool closeOffered, float closeIn, float progress) {
    if (!root_)
        return;
    if (close_) {
        close_->setActive(closeOffered);
        close_->getComponent<Button>()->interactable = closeOffered;
    }
    if (countdown_) {
        countdown_->setActive(!closeOffered);
        countdown_->getComponent<TextLabel>()->setText(
            std::to_string(static_cast<int>(std::ceil(std::max(0.0f, closeIn)))));
    }
    if (progress_ && progress >= 0) {
        progress_->getComponent<RectTransform>()->sizeDelta.x = std::round(
            FullScreenLayout::of(screen_).progressBar.width * std::clamp(progress, 0.0f, 1.0f));
    }
}

void AdOverlay::close() {
    // At once: an ad closes at the start of a frame, and that frame is drawn without it.
    if (root_)
        root_->world().destroyImmediate(*root_);
    root_ = close_ = countdown_ = progress_ = nullptr;
}

bool AdOverlay::isOpen() const {
    return static_cast<bool>(root_);
}

SceneObject* AdOverlay::root() const {
    return root_.get();
}

Rect BannerOverlay::placement(AdSize size, AdPosition position, float density, Vec2 screen) {
    const float w = std::round(static_cast<float>(size.width) * density);
    const float h = std::round(static_cast<float>(size.height) * density);
    const float x = std::round((screen.x - w) / 2);
    return {x, position == AdPosition::Bottom ? 0 : screen.y - h, w, h};
}

void BannerOverlay::show(World& world, AdSize size, AdPosition position, float density,
                         const std::string& creative, Vec2 screenSize) {
    hide();
    const Rect at = placement(size, position, density, screenSize);
    SceneObject& top = canvasRoot(world, "TestBanner", kSortingOrder, screenSize);
    SceneObject& picture = child(world, "TestBannerCreative", top, at);
    // Taps on it reach the game: nobody advertises here, and the game's controls stay usable.
    auto& image = picture.addComponent<Image>();
    image.sprite = creativeSprite(creative);
    // The picture itself says it is a test ad.
    root_ = &top;
    // The game's screens move up above a bottom banner rather than hide their controls under it.
    ReservedScreen::of(world).bottom = position == AdPosition::Bottom ? at.height : 0;
}

void BannerOverlay::hide() {
    if (root_) {
        ReservedScreen::of(root_->world()).bottom = 0;
        root_->world().destroy(*root_);
    }
    root_ = nullptr;
}

SceneObject* BannerOverlay::root() const {
    return root_.get();
}

}  // namespace lapline::services::ads
