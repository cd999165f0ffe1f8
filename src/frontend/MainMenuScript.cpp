#include "frontend/MainMenuScript.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/prefs/Prefs.h"
#include "frontend/Coins.h"
#include "frontend/Constant.h"
#include "frontend/FrontendServices.h"
#include "frontend/StoredSettings.h"
#include "race/GameManager.h"

namespace lapline {

std::int32_t MainMenuScript::MenuScores = 0;

namespace {

using ObjectField = Ref<SceneObject> MainMenuScript::*;

// Slot 1 ... 9 at index slot - 1.
constexpr std::array<ObjectField, 9> kLockIcons{
    &MainMenuScript::LockCarIcon,  &MainMenuScript::LockCarIcon2, &MainMenuScript::LockCarIcon3,
    &MainMenuScript::LockCarIcon4, &MainMenuScript::LockCarIcon5, &MainMenuScript::LockCarIcon6,
    &MainMenuScript::LockCarIcon7, &MainMenuScript::LockCarIcon8, &MainMenuScript::LockCarIcon9};
constexpr std::array<ObjectField, 9> kPurchaseButtons{
    &MainMenuScript::carpurchaseButton1, &MainMenuScript::carpurchaseButton2,
    &MainMenuScript::carpurchaseButton3, &MainMenuScript::carpurchaseButton4,
    &MainMenuScript::carpurchaseButton5, &MainMenuScript::carpurchaseButton6,
    &MainMenuScript::carpurchaseButton7, &MainMenuScript::carpurchaseButton8,
    &MainMenuScript::carpurchaseButton9};
constexpr std::array<ObjectField, 10> kPlayButtons{
    &MainMenuScript::playButton0, &MainMenuScript::playButton1, &MainMenuScript::playButton2,
    &MainMenuScript::playButton3, &MainMenuScript::playButton4, &MainMenuScript::playButton5,
    &MainMenuScript::playButton6, &MainMenuScript::playButton7, &MainMenuScript::playButton8,
    &MainMenuScript::playButton9};
constexpr std::array<std::int32_t MainMenuScript::*, 9> kStates{
    &MainMenuScript::PurchasedcarstateOne,
    &MainMenuScript::PurchasedcarstateTwo,
    &MainMenuScript::Purchasedcarstatethree,
    &MainMenuScript::PR4,
    &MainMenuScript::PR5,
    &MainMenuScript::PR6,
    &MainMenuScript::PR7,
    &MainMenuScript::PR8,
    &MainMenuScript::PR9};

void setActive(const Ref<SceneObject>& object, bool active) {
    if (object)
        object->setActive(active);
}

}  // namespace

std::int32_t& MainMenuScript::purchaseState(int slot) {
    return this->*kStates.at(static_cast<size_t>(slot - 1));
}
Ref<SceneObject>& MainMenuScript::lockIcon(int slot) {
    return this->*kLockIcons.at(static_cast<size_t>(slot - 1));
}
Ref<SceneObject>& MainMenuScript::purchaseButton(int slot) {
    return this->*kPurchaseButtons.at(static_cast<size_t>(slot - 1));
}
Ref<SceneObject>& MainMenuScript::playButton(int index) {
    return this->*kPlayButtons.at(static_cast<size_t>(index));
}

void MainMenuScript::onCreate() {
    // The interstitial of the rate-us cycle.
    const std::int32_t r = stored::read(stored::RatePopUp);
    if (r == 10)
        return;
    stored::write(stored::RatePopUp, r + 1);
    if (MenuAds* ads = FrontendServices::ads())
        ads->ShowInterstitial();
}

void MainMenuScript::onFirstFrame() {
    const int scene = world().activeSceneIndex();
    GetCoinButton();
    MenuScores = coins::balance();
    for (int k = 1; k < kSlots; ++k)
        purchaseState(k) = stored::read(stored::purchaseState[static_cast<size_t>(k - 1)]);
    GameManager::poinTs = coins::balance();
    prefs::save();
    ChangeRightArrowGraphic();
    stats = Communicator::GetInstance();
    if (stored::read(stored::CompletedLevels) < scene + 1) {
        stored::write(stored::CompletedLevels, 2);
        prefs::save();
    }
    if (stored::read(stored::lastloadedLevel) == 0)
        findMusic();
    if (!cars.empty())
        setActive(cars[0], true);
    stored::write(stored::lastloadedLevel, scene);
    prefs::save();
}

void MainMenuScript::onFrame() {
    unlocked();
    // The store is the authority: a reward paid while the menu is open shows at once.
    MenuScores = coins::balance();
    if (MainMenuPoints)
        MainMenuPoints->setText(std::to_string(MenuScores));
    if (!music)
        findMusic();
    if (cameraPivotObject && selectedCar >= 0 && static_cast<size_t>(selectedCar) < cars.size()) {
        if (const auto& car = cars[static_cast<size_t>(selectedCar)]) {
            Transform& pivot = cameraPivotObject->transform();
            pivot.setPosition(lerp(pivot.position(), car->transform().position(), kCameraGlide));
        }
    }
}

void MainMenuScript::findMusic() {
    music = world().findWithTag("Music");
    // The slider starts where the music is, not where the scene left it.
    auto* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source && musicVolume)
        musicVolume->setValueWithoutNotify(source->volume);
}

void MainMenuScript::unlocked() {
    const int k = selectedCar;
    std::array<const ObjectField*, 2> shown{};
    if (k == 0) {
        shown[0] = &kPlayButtons[0];
    } else if (k > 0 && k < kSlots) {
        const std::int32_t state = purchaseState(k);
        const auto i = static_cast<size_t>(k - 1);
        if (state == 0) {
            shown = {&kLockIcons[i], &kPurchaseButtons[i]};
        } else if (state == 1) {
            // Bought slots 1 and 2 show the play buttons one below their own.
            shown[0] = &kPlayButtons[k <= 2 ? i : static_cast<size_t>(k)];
        } else {
            return;
        }
    }
    auto apply = [&](const ObjectField& field) {
        const bool on = &field == shown[0] || &field == shown[1];
        setActive(this->*field, on);
    };
    for (const auto& f : kLockIcons)
        apply(f);
    for (const auto& f : kPurchaseButtons)
        apply(f);
    for (const auto& f : kPlayButtons)
        apply(f);
}

void MainMenuScript::showCar(bool shown) {
    if (selectedCar >= 0 && static_cast<size_t>(selectedCar) < cars.size())
        setActive(cars[static_cast<size_t>(selectedCar)], shown);
}

void MainMenuScript::RightArrowPressed() {
    GetCoinButton();
    showCar(false);
    selectedCar = selectedCar + 1 >= kSlots ? 0 : selectedCar + 1;
    showCar(true);
}

void MainMenuScript::LeftArrowPressed() {
    GetCoinButton();
    showCar(false);
    selectedCar = selectedCar - 1 < 0 ? kSlots - 1 : selectedCar - 1;
    showCar(true);
}

void MainMenuScript::CarsPurchased() {
    const int k = selectedCar;
    if (k <= 0 || k >= kSlots)
        return;
    // Decided on the stored balance and ownership, not on the menu's copies: a reward paid
    // since the last frame counts, and so do another game's purchases on the same data folder.
    // A refusal shows as too few coins does: nothing happens.
    const stored::IntKey owned = stored::purchaseState[static_cast<size_t>(k - 1)];
    const coins::Purchase result = coins::buy(prices[static_cast<size_t>(k)], owned);
    MenuScores = coins::balance();
    purchaseState(k) = stored::read(owned);
    if (result == coins::Purchase::Bought)
        GameManager::poinTs = MenuScores;
}

void MainMenuScript::LoadLevel() {
    stored::write(stored::SelectedCar, selectedCar);
    prefs::save();
}

void MainMenuScript::showLevelPicture() {
    if (levelScreenPlaceholder && selectedLevel >= 0 &&
        static_cast<size_t>(selectedLevel) < levelScreens.size())
        levelScreenPlaceholder->sprite = levelScreens[static_cast<size_t>(selectedLevel)];
}

void MainMenuScript::RightArrowOnLevelPressed() {
    if (isRightlocked)
        return;
    // There is no picture past the last level's.
    if (static_cast<size_t>(selectedLevel) + 1 >= levelScreens.size())
        return;
    ++selectedLevel;
    showLevelPicture();
    ChangeRightArrowGraphic();
}

void MainMenuScript::LeftArrowOnLevelPressed() {
    selectedLevel = std::max(selectedLevel - 1, 0);
    showLevelPicture();
    ChangeRightArrowGraphic();
}

void MainMenuScript::swapRightArrowPicture() {
    if (!rightArrowLevelSelection)
        return;
    std::swap(rightArrowLevelSelection->sprite, rightArrowSpriteReplacement);
}

void MainMenuScript::ChangeRightArrowGraphic() {
    const std::int32_t cl = stored::read(stored::CompletedLevels);
    const std::int32_t s = selectedLevel;
    if ((cl == 0 && s == 0 && !isRightlocked) || (cl == s + 2 && !isRightlocked)) {
        swapRightArrowPicture();
        isRightlocked = true;
    } else if (cl > s + 2 && isRightlocked) {
        swapRightArrowPicture();
        isRightlocked = false;
    }
}

void MainMenuScript::SetSelectedLevel() {
    setActive(levelSelectionScreen, false);
    setActive(carSelectionScreen, true);
    setActive(instructionScreen, false);
}

void MainMenuScript::Instructionscrn() {
    setActive(instructionScreen, true);
}

void MainMenuScript::SetControlsType(std::int32_t type) {
    stored::write(stored::ControlSettings, type);
    prefs::save();
}

void MainMenuScript::ChangeVolume() {
    auto* source = music ? music->getComponent<AudioSource>() : nullptr;
    if (source && musicVolume)
        source->volume = musicVolume->value();
}

void MainMenuScript::GetCoinButton() {
    if (!videoButton)
        return;
    videoButton->interactable = false;
    if (MenuAds* ads = FrontendServices::ads())
        videoButton->interactable = ads->HasRewardedVideo();
}

void MainMenuScript::RateApp() {
    device::openUrl(Constant::FacebookPage());
}

void MainMenuScript::PrivacyPolicy() {
    device::openUrl(Constant::PP());
}

void MainMenuScript::MoreGames() {
    device::openUrl(Constant::AndroidMoreGame());
}

}  // namespace lapline
