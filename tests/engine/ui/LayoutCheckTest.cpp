/*
 * Builds small user interfaces on one canvas and compares the list of faults that layoutFaults
 * returns with the exact list expected, wording and order included. The fixture's helpers place
 * buttons, labels and plain images by their centres, and faults() runs the check with the
 * fixture's fonts. Creation order matters in these tests, as later siblings lie on top of earlier
 * ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace lapline {
namespace {

// A 1920 x 1080 canvas at scale 1, so reference units are pixels.
class LayoutCheckTest : public testing::Test {
protected:
    // The world must be declared before root, whose initializer already creates the canvas object
    // in it.
    World w;
    SceneObject& root = makeCanvas();
    FontLibrary fonts;

    SceneObject& makeCanvas() {
        SceneObject& o = w.createObject("C");
        o.addComponent<Canvas>();
        return o;
    }
    SceneObject& at(const char* name, Vec2 centre, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& o = w.createObject(name, (parent ? *parent : root).transform());
        placeAt(o, {0, 0}, centre, size);
        // With the pivot in the middle, the position given to placeAt is the element's centre.
        // Left at 40 with a width of 120 therefore runs from x = -20 to 100.
        o.getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
        return o;
    }
    SceneObject& button(const char* name, Vec2 centre, Vec2 size, const char* caption = "OK") {
        SceneObject& o = at(name, centre, size);
        o.addComponent<Image>().color = {0.9f, 0.5f, 0.1f, 1};
        o.addComponent<Button>();
        // The caption is a child of the button, which is how the check can tell it from a stray
        // label lying over the button.
        auto& text = w.createObject("Text", o.transform()).addComponent<TextLabel>();
        text.setText(caption);
        text.fontSize = 40;
        return o;
    }
    TextLabel& label(const char* name, Vec2 centre, Vec2 size, const char* text) {
        auto& l = at(name, centre, size).addComponent<TextLabel>();
        l.setText(text);
        l.fontSize = 40;
        return l;
    }
    Image& plain(const char* name, Vec2 centre, Vec2 size, bool shade = false) {
        auto& img = at(name, centre, size).addComponent<Image>();
        img.color = {0, 0, 0, 0.6f};
        img.blocksPointer = shade;
        return img;
    }
    // Takes the screen areas of things shown beneath the interface, such as a car in the 3D view;
    // by default there are none.
    std::vector<std::string> faults(std::vector<ui_layout::ScreenArea> below = {}) {
        ui_layout::LayoutCheck check;
        check.below = std::move(below);
        check.fonts = &fonts;
        return ui_layout::layoutFaults(w, check);
    }
};

using Faults = std::vector<std::string>;

TEST_F(LayoutCheckTest, ACaptionOnItsButtonAndABackgroundUnderItAreMeantToOverlap) {
    plain("Panel", {960, 540}, {800, 400});
    button("Play", {960, 540}, {400, 120}, "PLAY");
    label("Title", {960, 680}, {600, 80}, "GARAGE");
    EXPECT_EQ(faults(), Faults{});
}

TEST_F(LayoutCheckTest, ControlsLabelsAndWhatThe3DViewShowsMustNotOverlap) {
    button("Play", {960, 540}, {400, 120});
    button("Buy", {1100, 560}, {400, 120});
    // Name covers y 580 to 660 and so cuts into Play, which ends at 600, and Buy, which ends at
    // 620. Car ends at x = 900, just where Buy begins, and sharing an edge is not reported as an
    // overlap.
    label("Name", {960, 620}, {600, 80}, "Red Hatch");
    EXPECT_EQ(faults({{"Car", {700, 450, 200, 100}}}),
              (Faults{"Car overlaps C/Play", "C/Play overlaps C/Buy", "C/Play overlaps C/Name",
                      "C/Buy overlaps C/Name"}));
}

TEST_F(LayoutCheckTest, APlainImageOverWhatItDoesNotHoldCoversIt) {
    label("Name", {960, 620}, {600, 80}, "Red Hatch");
    // The bar is created after the label and lies across it without holding it whole, so it does
    // not pass as a background the way Panel does above.
    plain("Bar", {960, 600}, {200, 20});
    EXPECT_EQ(faults(), Faults{"C/Name overlaps C/Bar"});
}

TEST_F(LayoutCheckTest, AShadeDimsWhatItCoversWholeButNotWhatItCoversInPart) {
    button("Pause", {1800, 1000}, {120, 120});
    button("Gas", {1800, 100}, {120, 120});
    // The shade spans y 320 to 1080: Pause, at 940 to 1060, is wholly beneath it and Gas, at 40 to
    // 160, is clear of it. Resume is created later and so lies on top of the shade.
    plain("Shade", {960, 700}, {1920, 760}, true);  // over the pause button, not the pedal
    button("Resume", {960, 540}, {400, 120});
    EXPECT_EQ(faults(), Faults{});
    // Centred on y = 700, a height of 1300 brings the lower edge down to 50, which is inside Gas.
    w.find("Shade")->getComponent<RectTransform>()->sizeDelta.y = 1300;  // now into the pedal
    EXPECT_EQ(faults(), Faults{"C/Gas is partly under the shade C/Shade"});
}

TEST_F(LayoutCheckTest, ElementsStayOnTheScreen) {
    button("Left", {40, 540}, {120, 120});
    EXPECT_EQ(faults(), Faults{"C/Left leaves the screen"});
}

TEST_F(LayoutCheckTest, TextFitsItsRectangleAndACaptionKeepsAMarginInItsButton) {
    // One long caption gives two faults, one for its own rectangle and one for the button's
    // margin, while a label without a button gives just the first. The short OK shows that a
    // button of the same size can pass.
    button("Back", {400, 100}, {300, 100}, "BACK TO GARAGE");
    label("Body", {960, 540}, {200, 60}, "a line far longer than its box");
    button("Ok", {1400, 100}, {300, 100}, "OK");
    EXPECT_EQ(
        faults(),
        (Faults{"C/Back/Text text \"BACK TO GARAGE\" does not fit its rectangle",
                "C/Back/Text text \"BACK TO GARAGE\" touches the edges of C/Back",
                "C/Body text \"a line far longer than its box\" does not fit its rectangle"}));
}

}  // namespace
}  // namespace lapline
