#include "frontend/Coins.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/SettingsStore.h"

namespace lapline::coins {

namespace {

using Decision = SettingsStore::Decision;
using Entry = SettingsStore::Entry;
using Stored = SettingsStore::Stored;

// Held to the int32 range: a balance never wraps round.
std::int32_t sum(std::int32_t a, std::int32_t b) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{a} + b, Limits::min(), Limits::max()));
}

// Coins this process has put in "pendingReward" and not yet paid.
std::int32_t g_held = 0;

}  // namespace

std::int32_t balance() {
    return stored::read(stored::scores);
}

std::int32_t add(std::int32_t delta) {
    const std::int32_t now = sum(balance(), delta);
    stored::write(stored::scores, now);
    return now;
}

Purchase buy(std::int32_t price, stored::IntKey owned) {
    const auto outcome = SettingsStore::shared().saveWith([&](const Stored& now) -> Decision {
        const std::int32_t coins = now.getInt(stored::scores.name, stored::scores.defaultValue);
        if (coins < price || now.getInt(owned.name, owned.defaultValue) != 0)
            return std::nullopt;
        return std::vector<Entry>{{stored::scores.name, coins - price},
                                  {stored::carPurchased, coins - price},
                                  {owned.name, 1}};
    });
    switch (outcome) {
        case SettingsStore::Outcome::Written:
            return Purchase::Bought;
        case SettingsStore::Outcome::Refused:
            return Purchase::Refused;
        default:
            log::warning(std::string("No car bought (") + owned.name +
                         "): progress cannot be saved");
            return Purchase::NotSaved;
    }
}

bool holdEarnedReward(std::int32_t coins) {
    const auto outcome = SettingsStore::shared().saveWith([&](const Stored& now) -> Decision {
        return std::vector<Entry>{
            {stored::pendingReward.name, sum(now.getInt(stored::pendingReward.name, 0), coins)}};
    });
    if (outcome != SettingsStore::Outcome::Written)
        return false;
    g_held = sum(g_held, coins);
    return true;
}

std::int32_t payReward(std::int32_t coins) {
    if (g_held < coins)
        return add(coins);
    g_held -= coins;
    // Another run may have paid it already, at its launch: then nothing is left to pay.
    SettingsStore::shared().saveWith([&](const Stored& now) -> Decision {
        const std::int32_t pending = now.getInt(stored::pendingReward.name, 0);
        const std::int32_t paid = std::clamp(pending, 0, coins);
        return std::vector<Entry>{
            {stored::scores.name, sum(now.getInt(stored::scores.name, 0), paid)},
            {stored::pendingReward.name, pending - paid}};
    });
    return balance();
}

std::int32_t held() {
    return g_held;
}

std::int32_t payPendingRewards() {
    // As read at launch or at the last save: nothing pending needs no transaction.
    if (g_held == 0 && stored::read(stored::pendingReward) <= 0)
        return 0;
    std::int32_t paid = 0;
    SettingsStore::shared().saveWith([&](const Stored& now) -> Decision {
        paid = std::max(now.getInt(stored::pendingReward.name, 0), 0);
        if (paid == 0)
            return std::nullopt;
        return std::vector<Entry>{
            {stored::scores.name, sum(now.getInt(stored::scores.name, 0), paid)},
            {stored::pendingReward.name, 0}};
    });
    g_held = 0;
    if (paid > 0)
        log::info("Paid " + std::to_string(paid) + " coins of a rewarded video not paid before");
    return paid;
}

}  // namespace lapline::coins
