#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "frontend/MainMenuScript.h"

namespace lapline {

// What the garage tells the player about the shown car, brought up to date every frame like
// its buttons: where it is among the ten, how fast, quick and grippy it is, what buying it
// still needs, and a word when a purchase has gone through. The purchase itself stays the
// menu's: an unaffordable BUY only looks so.
class GarageDisplay : public Component {
public:
    // Fractions 0 ... 1 of the garage's best.
    struct Bars {
        float topSpeed = 0, acceleration = 0, grip = 0;
    };
    // A purchase button's look: its face, its price caption (moved up to make room) and the
    // line with what is missing.
    struct BuyLook {
        Ref<Image> face;
        Ref<RectTransform> price;
        Ref<TextLabel> need;
    };
    static constexpr float kConfirmationSeconds = 2.5f;

    Ref<MainMenuScript> menu;
    Ref<TextLabel> count;                             // "3 / 10"
    std::array<Ref<RectTransform>, 3> bars;           // fills of top speed, acceleration, grip
    std::vector<Bars> cars;                           // by garage slot
    std::vector<std::string> confirmations;           // by garage slot: "White Van is yours!"
    std::array<BuyLook, MainMenuScript::kSlots> buy;  // slots 1 ... 9
    Color affordable, unaffordable;
    Ref<TextLabel> confirmation;

    // "1,500"
    static std::string coinsText(std::int64_t coins);
    // "need 1,500 more"
    static std::string needText(std::int64_t missing);

protected:
    void onFrame() override;

private:
    void showBuyLook(int slot, std::int32_t balance);
    void noticePurchase(int slot);

    std::array<std::int32_t, MainMenuScript::kSlots> states_{};
    bool statesSeen_ = false;
    float confirmationLeft_ = 0;
    int confirmedSlot_ = -1;
};

}  // namespace lapline
