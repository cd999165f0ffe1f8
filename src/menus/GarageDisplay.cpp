#include "menus/GarageDisplay.h"

#include <algorithm>

#include "engine/core/World.h"
#include "frontend/Coins.h"

namespace lapline {

std::string GarageDisplay::coinsText(std::int64_t coins) {
    std::string digits = std::to_string(coins < 0 ? -coins : coins);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<size_t>(at), ",");
    return (coins < 0 ? "-" : "") + digits;
}

std::string GarageDisplay::needText(std::int64_t missing) {
    return "need " + coinsText(missing) + " more";
}

void GarageDisplay::onFrame() {
    if (!menu)
        return;
    const int slot = menu->selectedCar;
    if (slot < 0 || slot >= MainMenuScript::kSlots)
        return;
    if (count)
        count->setText(std::to_string(slot + 1) + " / " + std::to_string(MainMenuScript::kSlots));
    if (static_cast<size_t>(slot) < cars.size()) {
        const Bars& b = cars[static_cast<size_t>(slot)];
        const float values[] = {b.topSpeed, b.acceleration, b.grip};
        for (size_t k = 0; k < bars.size(); ++k) {
            if (bars[k])
                bars[k]->anchorMax.x = std::clamp(values[k], 0.0f, 1.0f);
        }
    }
    const std::int32_t balance = coins::balance();
    for (int k = 1; k < MainMenuScript::kSlots; ++k)
        showBuyLook(k, balance);
    noticePurchase(slot);
}

void GarageDisplay::showBuyLook(int slot, std::int32_t balance) {
    const BuyLook& look = buy[static_cast<size_t>(slot)];
    const std::int64_t missing =
        std::int64_t{menu->prices[static_cast<size_t>(slot)]} - std::int64_t{balance};
    if (look.face)
        look.face->color = missing > 0 ? unaffordable : affordable;
    if (look.need) {
        look.need->sceneObject().setActive(missing > 0);
        look.need->setText(needText(missing));
    }
    // The price takes the whole button, or its upper part above what is missing.
    if (look.price)
        look.price->anchorMin.y = missing > 0 ? 0.45f : 0.0f;
}

void GarageDisplay::noticePurchase(int slot) {
    bool bought = false;
    for (int k = 1; k < MainMenuScript::kSlots; ++k) {
        const std::int32_t state = menu->purchaseState(k);
        bought |= statesSeen_ && k == slot && states_[static_cast<size_t>(k)] == 0 && state == 1;
        states_[static_cast<size_t>(k)] = state;
    }
    statesSeen_ = true;
    // Browsing on ends it.
    if (slot != confirmedSlot_)
        confirmationLeft_ = 0;
    if (bought) {
        confirmedSlot_ = slot;
        confirmationLeft_ = kConfirmationSeconds;
        if (confirmation && static_cast<size_t>(slot) < confirmations.size())
            confirmation->setText(confirmations[static_cast<size_t>(slot)]);
    } else {
        confirmationLeft_ = std::max(0.0f, confirmationLeft_ - world().time().frameTime);
    }
    if (confirmation)
        confirmation->sceneObject().setActive(confirmationLeft_ > 0);
}

}  // namespace lapline
