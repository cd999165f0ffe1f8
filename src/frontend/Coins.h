#pragma once

#include <cstdint>

#include "frontend/StoredSettings.h"

namespace lapline::coins {

// The stored coin balance, "scores".
std::int32_t balance();

// Every change the front end makes to the balance goes through here: the stored balance
// plus `delta`, written back (not saved). Returns the new balance.
std::int32_t add(std::int32_t delta);

enum class Purchase {
    Bought,
    Refused,   // too few coins, or the car is owned (as stored, by any process)
    NotSaved,  // the store cannot be written: nothing is bought
};
// A car bought as one store transaction: the balance and the slot's state as stored at that
// moment decide (another game on the same data folder may have spent the coins or bought the
// car since this one read them), and the new balance ("scores", "carPurchased") and the
// ownership are written together, so a kill leaves both or neither. A balance never goes
// below zero through a purchase.
Purchase buy(std::int32_t price, stored::IntKey owned);

// A rewarded video's coins, earned but not yet paid (the video is still up): kept as
// "pendingReward" in the store at once, so quitting or a kill before the video closes loses
// nothing. False when the store cannot be written.
bool holdEarnedReward(std::int32_t coins);
// The reward of a video that closed: paid from what this process holds pending, in one
// transaction with taking it off; paid plainly (not saved) when nothing is held. Returns the
// new balance.
std::int32_t payReward(std::int32_t coins);
// Coins this process holds pending.
std::int32_t held();
// Pays whatever is pending in the store (a video's reward that never reached its close in an
// earlier run, or in this one at quit) and takes it off, in one transaction. Returns the coins
// paid.
std::int32_t payPendingRewards();

}  // namespace lapline::coins
