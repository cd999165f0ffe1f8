#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/device/Device.h"
#include "engine/prefs/SettingsStore.h"
#include "frontend/Constant.h"

namespace lapline::test {
namespace {

using MainMenuTest = MenuFixture;
using Names = std::vector<std::string>;

TEST_F(MainMenuTest, FirstStartOnAnEmptyStore) {
    enterFromLaunch();
    EXPECT_EQ(MainMenuScript::MenuScores, 0);
    EXPECT_EQ(coinLabel(), "0");
    EXPECT_EQ(garageShown(), Names{"playButton0"});
    EXPECT_TRUE(menu->cars[0]->activeSelf());
    EXPECT_TRUE(menu->isRightlocked);
    EXPECT_EQ(menu->rightArrowLevelSelection->sprite, lockedArrow);
    menu->RightArrowOnLevelPressed();
    EXPECT_EQ(menu->selectedLevel, 0);
    EXPECT_EQ(menu->levelScreenPlaceholder->sprite, pictures[0]);
    SettingsStore::resetShared();  // saved
    EXPECT_EQ(prefs::getInt("CompletedLevels", 0), 2);
    EXPECT_EQ(prefs::getInt("lastloadedLevel", -1), 1);
    EXPECT_TRUE(menu->stats);
}

TEST_F(MainMenuTest, SetUpReadsCoinsAndPurchasesAndFindsTheMusicAfterLaunch) {
    prefs::setInt("scores", 2500);
    prefs::setInt("purchaseState3", 1);
    prefs::setInt("purchaseState9", 1);
    enterFromLaunch();
    EXPECT_EQ(MainMenuScript::MenuScores, 2500);
    EXPECT_EQ(GameManager::poinTs, 2500);
    EXPECT_EQ(menu->Purchasedcarstatethree, 1);
    EXPECT_EQ(menu->PR9, 1);
    EXPECT_EQ(menu->PurchasedcarstateOne, 0);
    ASSERT_TRUE(menu->music);
    EXPECT_EQ(menu->music->tag(), "Music");
    EXPECT_FLOAT_EQ(menu->musicVolume->value(), 0.8f);  // the slider shows the music's volume
    menu->musicVolume->setValue(0.25f);
    menu->ChangeVolume();
    EXPECT_FLOAT_EQ(menu->music->getComponent<AudioSource>()->volume, 0.25f);
}

struct GarageRow {
    int slot;
    int state;  // of that slot; -1: leave it alone
    Names shown;
};

class GarageButtonsTest : public MenuFixture, public ::testing::WithParamInterface<GarageRow> {};

TEST_P(GarageButtonsTest, ShowTheRowOfTheTable) {
    enter();
    const GarageRow& row = GetParam();
    for (int k = 0; k < row.slot; ++k)
        menu->RightArrowPressed();
    if (row.slot > 0)
        menu->purchaseState(row.slot) = row.state;
    frame();
    EXPECT_EQ(garageShown(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GarageButtonsTest,
    ::testing::Values(
        GarageRow{0, -1, {"playButton0"}}, GarageRow{1, 0, {"LockCarIcon", "carpurchaseButton1"}},
        GarageRow{1, 1, {"playButton0"}}, GarageRow{2, 0, {"LockCarIcon2", "carpurchaseButton2"}},
        GarageRow{2, 1, {"playButton1"}}, GarageRow{3, 0, {"LockCarIcon3", "carpurchaseButton3"}},
        GarageRow{3, 1, {"playButton3"}}, GarageRow{9, 1, {"playButton9"}},
        GarageRow{9, 0, {"LockCarIcon9", "carpurchaseButton9"}}));

TEST_F(MainMenuTest, AStateOtherThanZeroOrOneChangesNothing) {
    enter();
    menu->RightArrowPressed();
    frame();
    const Names before = garageShown();
    menu->RightArrowPressed();
    menu->PurchasedcarstateTwo = 5;
    frame();
    EXPECT_EQ(garageShown(), before);
}

TEST_F(MainMenuTest, ArrowsWrapRound) {
    enter();
    menu->LeftArrowPressed();
    EXPECT_EQ(menu->selectedCar, 9);
    EXPECT_TRUE(menu->cars[9]->activeSelf());
    EXPECT_FALSE(menu->cars[0]->activeSelf());
    menu->RightArrowPressed();
    EXPECT_EQ(menu->selectedCar, 0);
    EXPECT_TRUE(menu->cars[0]->activeSelf());
    EXPECT_FALSE(menu->cars[9]->activeSelf());
}

TEST_F(MainMenuTest, CameraPivotGlidesTenPercentAFrame) {
    enter();
    menu->RightArrowPressed();  // car 1 stands at x = 8
    const Vec3 from = pivot->transform().position();
    frame();
    const Vec3 to = menu->cars[1]->transform().position();
    const Vec3 expected = from + (to - from) * 0.1f;
    EXPECT_NEAR(pivot->transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(pivot->transform().position().z, expected.z, 1e-4f);
}

struct Purchase {
    int balance;
    int slot;
    bool bought;
};

class PurchaseTest : public MenuFixture, public ::testing::WithParamInterface<Purchase> {};

TEST_P(PurchaseTest, NeedsAtLeastThePrice) {
    const Purchase& p = GetParam();
    prefs::setInt("scores", p.balance);
    enter();
    for (int k = 0; k < p.slot; ++k)
        menu->RightArrowPressed();
    menu->CarsPurchased();
    const int price = MainMenuScript::kPrices[static_cast<size_t>(p.slot)];
    const int left = p.bought ? p.balance - price : p.balance;
    EXPECT_EQ(MainMenuScript::MenuScores, left);
    SettingsStore::resetShared();  // what was saved
    EXPECT_EQ(prefs::getInt("scores", -1), left);
    if (p.slot > 0) {
        const std::string key =
            p.slot == 1 ? "purchaseState" : "purchaseState" + std::to_string(p.slot);
        EXPECT_EQ(prefs::getInt(key, 0), p.bought ? 1 : 0);
    }
    EXPECT_EQ(prefs::hasKey("carPurchased"), p.bought);
    if (p.bought) {
        EXPECT_EQ(prefs::getInt("carPurchased", -1), left);
        EXPECT_EQ(GameManager::poinTs, left);
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, PurchaseTest,
                         ::testing::Values(Purchase{2000, 1, true}, Purchase{1999, 1, false},
                                           Purchase{25000, 9, true}, Purchase{21999, 9, false},
                                           Purchase{5000, 0, false}));

TEST_F(MainMenuTest, ExactBalanceBuysSlotOneAndItsPlayButtonFollows) {
    prefs::setInt("scores", 2000);
    enter();
    menu->RightArrowPressed();
    frame();
    EXPECT_EQ(garageShown(), (Names{"LockCarIcon", "carpurchaseButton1"}));
    menu->CarsPurchased();
    frame();
    EXPECT_EQ(coinLabel(), "0");
    EXPECT_EQ(garageShown(), Names{"playButton0"});
    // A bought car is not bought again.
    prefs::setInt("scores", 5000);
    menu->CarsPurchased();
    EXPECT_EQ(prefs::getInt("scores", 0), 5000);
}

TEST_F(MainMenuTest, RewardWhileTheMenuIsOpenIsShownAndSurvivesAPurchase) {
    FakeAds ads;
    prefs::setInt("scores", 1600);
    enter();
    EXPECT_EQ(coinLabel(), "1600");
    panel->sceneObject().setActive(true);
    panel->PlayVideo();  // +500, paid to the store
    frame();
    EXPECT_EQ(coinLabel(), "2100");
    menu->RightArrowPressed();
    menu->CarsPurchased();  // 2000: possible only with the reward counted
    EXPECT_EQ(menu->PurchasedcarstateOne, 1);
    frame();
    EXPECT_EQ(coinLabel(), "100");

    // The next launch sees the reward and the purchase.
    SettingsStore::resetShared();
    EXPECT_EQ(prefs::getInt("scores", -1), 100);
    EXPECT_EQ(prefs::getInt("purchaseState", 0), 1);
    enterFromLaunch();
    EXPECT_EQ(coinLabel(), "100");
}

TEST_F(MainMenuTest, RewardBetweenAFrameAndAPurchaseIsNotOverwritten) {
    FakeAds ads;
    prefs::setInt("scores", 2400);
    enter();
    menu->RightArrowPressed();
    panel->sceneObject().setActive(true);
    panel->PlayVideo();     // 2900 in the store; the menu has not drawn a frame since
    menu->CarsPurchased();  // 2900 - 2000
    EXPECT_EQ(prefs::getInt("scores", -1), 900);
}

// Another game on the same data folder spends the coins or buys the car while this menu shows
// the old balance: the purchase is decided on what is stored, so no balance goes below zero and
// no car is paid for twice.
TEST_F(MainMenuTest, APurchaseIsDecidedOnWhatAnotherGameHasStored) {
    struct Case {
        const char* boughtThere;  // by the other game, from 4000 coins
        int price;
        int slot;  // bought here
        bool ownedHere;
    };
    for (const Case c :
         {Case{"purchaseState", 2000, 1, true}, Case{"purchaseState2", 4000, 1, false}}) {
        SettingsStore::resetShared();
        prefs::deleteAll();
        prefs::setInt("scores", 4000);
        ASSERT_TRUE(prefs::save());
        enter();
        menu->RightArrowPressed();
        ASSERT_EQ(menu->selectedCar, c.slot);
        {
            SettingsStore other(SettingsStore::shared().file());
            other.setInt("scores", 4000 - c.price);
            other.setInt(c.boughtThere, 1);
            ASSERT_TRUE(other.save());
        }
        menu->CarsPurchased();
        const int left = c.ownedHere ? 2000 : 0;
        EXPECT_EQ(MainMenuScript::MenuScores, left) << c.boughtThere;
        EXPECT_EQ(menu->PurchasedcarstateOne, c.ownedHere ? 1 : 0) << c.boughtThere;
        SettingsStore::resetShared();
        EXPECT_EQ(prefs::getInt("scores", -1), left) << c.boughtThere;
        EXPECT_EQ(prefs::getInt("purchaseState", 0), c.ownedHere ? 1 : 0) << c.boughtThere;
    }
}

struct ArrowRule {
    int completed;   // stored "CompletedLevels"
    int picture;     // selectedLevel
    bool wasLocked;  // isRightlocked before
    bool locked;     // after
};

class RightArrowRuleTest : public MenuFixture, public ::testing::WithParamInterface<ArrowRule> {};

TEST_P(RightArrowRuleTest, LocksAndUnlocksByTheFirstMatchingRule) {
    enter();
    const ArrowRule& r = GetParam();
    prefs::setInt("CompletedLevels", r.completed);
    menu->selectedLevel = r.picture;
    menu->isRightlocked = r.wasLocked;
    menu->rightArrowLevelSelection->sprite = r.wasLocked ? lockedArrow : unlockedArrow;
    menu->rightArrowSpriteReplacement = r.wasLocked ? unlockedArrow : lockedArrow;
    menu->ChangeRightArrowGraphic();
    EXPECT_EQ(menu->isRightlocked, r.locked);
    EXPECT_EQ(menu->rightArrowLevelSelection->sprite, r.locked ? lockedArrow : unlockedArrow);
    EXPECT_EQ(menu->rightArrowSpriteReplacement, r.locked ? unlockedArrow : lockedArrow);
}

INSTANTIATE_TEST_SUITE_P(Rules, RightArrowRuleTest,
                         ::testing::Values(ArrowRule{0, 0, false, true},     // rule 1
                                           ArrowRule{2, 0, false, true},     // rule 2
                                           ArrowRule{4, 2, false, true},     // rule 2
                                           ArrowRule{4, 1, true, false},     // rule 3
                                           ArrowRule{4, 1, false, false},    // rule 4
                                           ArrowRule{2, 0, true, true},      // rule 4
                                           ArrowRule{0, 1, false, false}));  // rule 4

TEST_F(MainMenuTest, LevelArrowsWalkToTheLevelAfterTheLastWon) {
    prefs::setInt("CompletedLevels", 3);  // level 1 won
    enter();
    EXPECT_FALSE(menu->isRightlocked);
    menu->RightArrowOnLevelPressed();
    EXPECT_EQ(menu->selectedLevel, 1);
    EXPECT_EQ(menu->levelScreenPlaceholder->sprite, pictures[1]);
    EXPECT_TRUE(menu->isRightlocked);
    menu->RightArrowOnLevelPressed();
    EXPECT_EQ(menu->selectedLevel, 1);
    menu->LeftArrowOnLevelPressed();
    menu->LeftArrowOnLevelPressed();
    EXPECT_EQ(menu->selectedLevel, 0);
    EXPECT_EQ(menu->levelScreenPlaceholder->sprite, pictures[0]);
    EXPECT_FALSE(menu->isRightlocked);
}

TEST_F(MainMenuTest, RightLevelArrowStopsAtTheLastPicture) {
    prefs::setInt("CompletedLevels", 9);  // more won than there are pictures
    enter();
    for (int k = 0; k < 5; ++k)
        menu->RightArrowOnLevelPressed();
    EXPECT_EQ(menu->selectedLevel, 2);
    EXPECT_EQ(menu->levelScreenPlaceholder->sprite, pictures[2]);
}

struct RateCycle {
    std::optional<int> stored;  // "RatePopUp" before the menu is created
    bool interstitial;
    std::optional<int> after;
};

class RateCycleTest : public MenuFixture, public ::testing::WithParamInterface<RateCycle> {};

TEST_P(RateCycleTest, MenuEntryInterstitial) {
    FakeAds ads;
    if (GetParam().stored)
        prefs::setInt("RatePopUp", *GetParam().stored);
    enter();
    EXPECT_EQ(ads.interstitials, GetParam().interstitial ? 1 : 0);
    EXPECT_EQ(prefs::hasKey("RatePopUp"), GetParam().after.has_value());
    if (GetParam().after) {
        EXPECT_EQ(prefs::getInt("RatePopUp", 0), *GetParam().after);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, RateCycleTest,
                         ::testing::Values(RateCycle{std::nullopt, false, std::nullopt},
                                           RateCycle{10, false, 10}, RateCycle{1, true, 2},
                                           RateCycle{9, true, 10}));

TEST_F(MainMenuTest, RateCycleWithoutAdsStillCounts) {
    prefs::setInt("RatePopUp", 4);
    enter();
    EXPECT_EQ(prefs::getInt("RatePopUp", 0), 5);
}

TEST_F(MainMenuTest, VideoButtonFollowsTheFacadeOnSetUpAndOnTheArrows) {
    enter();
    EXPECT_FALSE(menu->videoButton->interactable);  // no facade
    FakeAds ads;
    menu->RightArrowPressed();
    EXPECT_TRUE(menu->videoButton->interactable);
    ads.videoLoaded = false;
    menu->LeftArrowPressed();
    EXPECT_FALSE(menu->videoButton->interactable);
}

TEST_F(MainMenuTest, ScreensControlsPlayAndLinks) {
    enter();
    menu->RightArrowPressed();
    menu->RightArrowPressed();
    menu->LoadLevel();
    menu->SetControlsType(2);
    SettingsStore::resetShared();
    EXPECT_EQ(prefs::getInt("SelectedCar", -1), 2);
    EXPECT_EQ(prefs::getInt("ControlSettings", -1), 2);

    menu->carSelectionScreen->setActive(false);
    menu->levelSelectionScreen->setActive(true);
    menu->Instructionscrn();
    EXPECT_TRUE(menu->instructionScreen->activeSelf());
    menu->SetSelectedLevel();
    EXPECT_TRUE(menu->carSelectionScreen->activeSelf());
    EXPECT_FALSE(menu->levelSelectionScreen->activeSelf());
    EXPECT_FALSE(menu->instructionScreen->activeSelf());

    device::clearOpenedUrls();
    menu->RateApp();
    menu->PrivacyPolicy();
    menu->MoreGames();
    EXPECT_EQ(device::openedUrls(),
              (Names{Constant::FacebookPage(), Constant::PP(), Constant::AndroidMoreGame()}));
}

TEST_F(MainMenuTest, SelectedCarStartsAtSlotZeroOnEveryEntry) {
    prefs::setInt("SelectedCar", 4);
    enter();
    EXPECT_EQ(menu->selectedCar, 0);
    EXPECT_TRUE(menu->cars[0]->activeSelf());
}

}  // namespace
}  // namespace lapline::test
