#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "race/Communicator.h"

namespace lapline {

// The main menu: the garage (browse, buy, pick a car), the coin balance and the free-coins
// video button, the level picture and its arrows, the screens, control mode, music volume
// and the publisher's links.
class MainMenuScript : public Component {
public:
    static constexpr int kSlots = 10;
    static constexpr float kCameraGlide = 0.1f;
    // Coins per garage slot; slot 0 is free. The scene may set other prices.
    static constexpr std::array<std::int32_t, kSlots> kPrices{0,     2000,  4000,  6000,  8000,
                                                              10000, 12000, 16000, 20000, 22000};

    std::shared_ptr<Communicator> stats;
    std::int32_t selectedLevel = 0;
    std::int32_t selectedCar = 0;
    std::vector<Ref<SceneObject>> cars;  // index = garage slot
    Ref<SceneObject> music;
    Ref<Slider> musicVolume;
    Ref<SceneObject> levelSelectionScreen, carSelectionScreen, instructionScreen;
    Ref<SceneObject> cameraPivotObject;
    Ref<Image> levelScreenPlaceholder;
    std::vector<std::shared_ptr<const Sprite>> levelScreens;  // index = selectedLevel
    Ref<Image> rightArrowLevelSelection;
    std::shared_ptr<const Sprite> rightArrowSpriteReplacement;
    bool isRightlocked = false;
    Ref<TextLabel> MainMenuPoints;
    // The menu's copy of the stored balance, brought in step with the store every frame and
    // before a purchase.
    static std::int32_t MenuScores;
    Ref<SceneObject> LockCarIcon, LockCarIcon2, LockCarIcon3, LockCarIcon4, LockCarIcon5,
        LockCarIcon6, LockCarIcon7, LockCarIcon8, LockCarIcon9;
    Ref<SceneObject> playButton0, playButton1, playButton2, playButton3, playButton4, playButton5,
        playButton6, playButton7, playButton8, playButton9;
    Ref<SceneObject> carpurchaseButton1, carpurchaseButton2, carpurchaseButton3, carpurchaseButton4,
        carpurchaseButton5, carpurchaseButton6, carpurchaseButton7, carpurchaseButton8,
        carpurchaseButton9;
    std::int32_t PurchasedcarstateOne = 0, PurchasedcarstateTwo = 0, Purchasedcarstatethree = 0,
                 PR4 = 0, PR5 = 0, PR6 = 0, PR7 = 0, PR8 = 0, PR9 = 0;
    Ref<Button> videoButton;
    std::array<std::int32_t, kSlots> prices = kPrices;

    void RightArrowPressed();
    void LeftArrowPressed();
    void CarsPurchased();
    void LoadLevel();
    void RightArrowOnLevelPressed();
    void LeftArrowOnLevelPressed();
    void SetSelectedLevel();
    void Instructionscrn();
    void SetControlsType(std::int32_t type);
    void ChangeVolume();
    void GetCoinButton();
    void RateApp();
    void PrivacyPolicy();
    void MoreGames();
    void ChangeRightArrowGraphic();
    void unlocked();

    // The fields of a slot: state, lock icon and purchase button of slot 1 ... 9, and the
    // play button of index 0 ... 9 (see unlocked() for which slot shows which).
    std::int32_t& purchaseState(int slot);
    Ref<SceneObject>& lockIcon(int slot);
    Ref<SceneObject>& purchaseButton(int slot);
    Ref<SceneObject>& playButton(int index);

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

private:
    void showCar(bool shown);
    void showLevelPicture();
    void swapRightArrowPicture();
    void findMusic();
};

}  // namespace lapline
