#include <gtest/gtest.h>

#include <string>

#include "MenuSceneFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "menus/GarageDisplay.h"
#include "menus/MenuUi.h"

namespace lapline {
namespace {

class GarageTest : public test::MenuSceneFixture {
protected:
    std::string text(const std::string& name) { return component<TextLabel>(name).text(); }
    float bar(int k) {
        const char* bars[] = {"TopSpeedBar", "AccelerationBar", "GripBar"};
        return object("CarStats", std::string(bars[k]) + "/Fill")
            .getComponent<RectTransform>()
            ->anchorMax.x;
    }
};

TEST(CoinsText, ThousandsAreSetApartByCommas) {
    EXPECT_EQ(GarageDisplay::coinsText(0), "0");
    EXPECT_EQ(GarageDisplay::coinsText(999), "999");
    EXPECT_EQ(GarageDisplay::coinsText(1000), "1,000");
    EXPECT_EQ(GarageDisplay::coinsText(22000), "22,000");
    EXPECT_EQ(GarageDisplay::coinsText(1234567), "1,234,567");
    EXPECT_EQ(GarageDisplay::coinsText(-1500), "-1,500");
    EXPECT_EQ(GarageDisplay::needText(1500), "need 1,500 more");
}

// The counter follows the arrows; a dearer car has longer bars, the garage's best full ones,
// from the cars' own tunings.
TEST_F(GarageTest, TellsWhereTheCarIsAndHowGoodItIs) {
    launch();
    EXPECT_EQ(text("CarCount"), "1 / 10");
    const float slowest[] = {bar(0), bar(1), bar(2)};
    for (const float b : slowest)
        EXPECT_NEAR(b, 0.15f, 1e-4f);
    click("LeftArrowPressed");
    EXPECT_EQ(text("CarCount"), "10 / 10");
    for (int k = 0; k < 3; ++k)
        EXPECT_FLOAT_EQ(bar(k), 1) << k;
    click("RightArrowPressed");
    click("RightArrowPressed");
    EXPECT_EQ(text("CarCount"), "2 / 10");
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(bar(k), slowest[k]) << k;
        EXPECT_LT(bar(k), 1) << k;
    }
}

// Short of coins, BUY is dimmed and says what is missing, and a press still goes to the
// purchase, which refuses it. A reward that makes up the difference shows at once; the
// purchase that follows is confirmed for a moment.
TEST_F(GarageTest, AnUnaffordableCarSaysWhatItNeedsAndABoughtOneIsConfirmed) {
    prefs::setInt("scores", 500);
    launch();
    click("RightArrowPressed");
    EXPECT_EQ(component<Button>("carpurchaseButton1").interactable, true);
    EXPECT_EQ(object("carpurchaseButton1", "Need").getComponent<TextLabel>()->text(),
              "need 1,500 more");
    const Image& face = *object("carpurchaseButton1").getComponent<Image>();
    EXPECT_NE(face.color, menu_ui::colors::button);
    click("carpurchaseButton1");
    EXPECT_EQ(menu().purchaseState(1), 0);
    EXPECT_EQ(prefs::getInt("scores", 0), 500);
    EXPECT_FALSE(world->find("Bought"));

    prefs::setInt("scores", 2000);  // a reward paid meanwhile
    frames(1);
    EXPECT_FALSE(world->find("Need"));
    EXPECT_EQ(face.color, menu_ui::colors::button);
    click("carpurchaseButton1");
    EXPECT_EQ(menu().purchaseState(1), 1);
    EXPECT_EQ(prefs::getInt("scores", 0), 0);
    frames(1);
    EXPECT_EQ(text("Bought"), "White Van is yours!");
    EXPECT_TRUE(world->find("playButton0"));
    seconds(GarageDisplay::kConfirmationSeconds + 0.1f);
    EXPECT_FALSE(world->find("Bought"));
}

TEST_F(GarageTest, BrowsingOnEndsTheConfirmation) {
    prefs::setInt("scores", 5000);
    launch();
    click("RightArrowPressed");
    click("carpurchaseButton1");
    frames(1);
    EXPECT_TRUE(world->find("Bought"));
    click("RightArrowPressed");
    EXPECT_FALSE(world->find("Bought"));
    EXPECT_EQ(object("carpurchaseButton2", "Text").getComponent<TextLabel>()->text(), "BUY  4,000");
}

}  // namespace
}  // namespace lapline
