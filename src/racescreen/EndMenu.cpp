#include "racescreen/EndMenu.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "racescreen/EndMenuResults.h"
#include "racescreen/HudStyle.h"

namespace lapline {

using namespace hud_style;
using enum TextAlignment;

namespace {

// The panel fits the canvas's height above the banner's place from 4:3 to 21:9 (about 895
// reference units at 21:9), with the native-ad card in it: nothing of the menu below it.
constexpr Vec2 kEndPanel{1640, 880};
constexpr float kMargin = 30;
constexpr float kPanelLeft = -kEndPanel.x / 2 + kMargin, kPanelRight = kEndPanel.x / 2 - kMargin;
// The left column: the race's own rows, then the buttons; its middle.
constexpr float kLeft = kPanelLeft + 300;
// The results table, right of the left column, and its rows (one for every car a level may
// hold).
constexpr float kTableLeft = -100, kTableTop = 330, kHeading = 44, kRow = 50;
constexpr Color kPlayerRow{1.0f, 0.84f, 0.25f, 0.2f};

// A box whose left edge is at x, its middle at y (panel units from the canvas's middle).
Vec2 leftAt(float x, float y, Vec2 size) {
    return {x + size.x / 2, y};
}

void layOutSummary(World& w, SceneObject& menu, EndMenuResults& results) {
    struct Row {
        const char* caption;
        const char* value;
        float width;  // for the longest the race flow writes: "11th", "12 : 34 : 0", "100000"
        Color color;
    };
    const Row rows[] = {{"Position", "PositionValue", 340, kText},
                        {"Time", "TimeValue", 340, kText},
                        {"Coins", "CashValue", 230, kGold}};
    constexpr float kValueLeft = kPanelLeft + 210;
    for (int k = 0; k < 3; ++k) {
        const Row& row = rows[k];
        const float y = 270.0f - 80.0f * static_cast<float>(k);
        const Vec2 caption{200, 72};
        captionAt(w, menu, std::string(row.caption) + "Caption", {0.5f, 0.5f},
                  leftAt(kPanelLeft, y, caption), caption, 44, MiddleLeft, FontWeight::Regular)
            .setText(row.caption);
        if (SceneObject* value = child(menu, row.value)) {
            const Vec2 size{row.width, 72};
            placeAt(*value, {0.5f, 0.5f}, leftAt(kValueLeft, y, size), size);
            styleLabel(value, 48, MiddleLeft, row.color);
        }
    }
    // What the race paid, beside the balance.
    const Vec2 reward{190, 72};
    results.reward = &captionAt(w, menu, "RewardValue", {0.5f, 0.5f},
                                leftAt(kValueLeft + 240, 110, reward), reward, 48, MiddleLeft);
}

void layOutButtons(World& w, SceneObject& menu, EndMenuResults& results) {
    const char* buttons[][2] = {{"NextLevelButton", "NEXT LEVEL"},
                                {"RestartButton", "RESTART"},
                                {"MainMenuButton", "MAIN MENU"}};
    for (int k = 0; k < 3; ++k) {
        SceneObject* b = child(menu, buttons[k][0]);
        if (!b)
            continue;
        placeAt(*b, {0.5f, 0.5f}, {kLeft, -120.0f * static_cast<float>(k)}, {600, 104});
        styleButton(w, b, kButton, buttons[k][1], 48);
        if (k != 0)
            continue;
        // The caption above, where the button leads below it.
        auto* label = child(*b, "Label");
        if (label)
            placeAt(*label, {0.5f, 1}, {0, -4}, {580, 56});
        results.nextLevel = b->getComponent<Button>();
        results.nextLevelCaption = label ? label->getComponent<TextLabel>() : nullptr;
        results.nextLevelNote = &captionAt(w, *b, "Note", {0.5f, 0}, {0, 6}, {580, 36}, 28,
                                           MiddleCenter, FontWeight::Regular);
    }
}

void layOutTable(World& w, SceneObject& menu, EndMenuResults& results) {
    struct Column {
        const char* name;
        const char* heading;
        float x, width;
        TextAlignment alignment;
    };
    const Column columns[] = {{"Place", "", 0, 70, MiddleCenter},
                              {"Car", "CAR", 90, 400, MiddleLeft},
                              {"Time", "TIME", 500, 180, MiddleRight},
                              {"Best", "BEST LAP", 700, 180, MiddleRight}};
    constexpr float kWidth = kPanelRight - kTableLeft;
    SceneObject& table = w.createObject("Results", menu.transform());
    const float height = kHeading + kRow * static_cast<float>(results.rows.size());
    placeAt(table, {0.5f, 0.5f}, {kTableLeft + kWidth / 2, kTableTop - height / 2},
            {kWidth, height});
    // Headings and rows from the table's top left corner, fields from a row's left edge.
    for (const Column& c : columns) {
        captionAt(w, table, std::string(c.name) + "Heading", {0, 1}, {c.x, -2}, {c.width, 40}, 28,
                  c.alignment, FontWeight::Regular)
            .setText(c.heading);
    }
    for (size_t k = 0; k < results.rows.size(); ++k) {
        SceneObject& row = w.createObject("Row" + std::to_string(k + 1), table.transform());
        placeAt(row, {0, 1}, {0, -kHeading - kRow * static_cast<float>(k)}, {kWidth, kRow - 4});
        auto& mark = row.addComponent<Image>();
        mark.color = kPlayerRow;
        mark.setEnabled(false);
        EndMenuResults::Row& r = results.rows[k];
        r.row = &row;
        r.mark = &mark;
        Ref<TextLabel>* fields[] = {&r.place, &r.car, &r.time, &r.best};
        for (size_t c = 0; c < std::size(columns); ++c) {
            const Column& col = columns[c];
            *fields[c] = &captionAt(w, row, col.name, {0, 0.5f}, {col.x, 0}, {col.width, kRow - 4},
                                    34, col.alignment);
        }
        row.setActive(false);
    }
}

// The cross-promotion's card on a canvas, if it has one.
RectTransform* adCard(SceneObject& canvas) {
    Transform* card = canvas.transform().find("NativeAd");
    return card ? card->sceneObject().getComponent<RectTransform>() : nullptr;
}

}  // namespace

void layOutEndMenu(World& w, SceneObject& menu, RaceProgress& progress, SceneObject* raceCanvas) {
    // The race's screen is gone behind it (the race flow hides the controls, the results the
    // race canvas): a shade round the panel dims all there is.
    modalPanel(w, menu, kEndPanel, Shade::Round);
    auto& results = menu.addComponent<EndMenuResults>();
    results.progress = &progress;
    results.raceCanvas = raceCanvas;
    results.title = &captionAt(w, menu, "Title", {0.5f, 0.5f}, {0, kEndPanel.y / 2 - 62},
                               {kPanelRight - kPanelLeft, 84}, 72, MiddleCenter);
    results.title->setText("RACE OVER");
    layOutSummary(w, menu, results);
    layOutButtons(w, menu, results);
    layOutTable(w, menu, results);
    // Text of one size and weight together, each a glyph atlas of its own: every change of
    // atlas is a draw of its own. Nothing here overlaps anything else.
    int at = 5;  // after the shade and the panel
    for (const char* name : {"PositionCaption", "TimeCaption", "CoinsCaption", "PositionValue",
                             "TimeValue", "CashValue", "RewardValue", "Title"}) {
        if (Transform* t = menu.transform().find(name))
            t->setSiblingIndex(static_cast<size_t>(at++));
    }
    // The card in the panel's bottom right corner, under the table and away from the buttons.
    if (RectTransform* card = adCard(menu)) {
        const Vec2 size = card->sizeDelta;
        placeAt(card->sceneObject(), {0.5f, 0.5f},
                {kPanelRight - size.x / 2, -kEndPanel.y / 2 + kMargin + size.y / 2}, size);
    }
}

void layOutPausePanel(World& w, SceneObject& pause) {
    // Over the race, which it dims: the race screen stays, to be read again on the way back.
    // A little above the middle, clear of the cross-promotion's card at the bottom (156 units
    // high) where the canvas is lowest, at 21:9 above the banner's place (about 895 units), and
    // of the race clock at the top.
    constexpr Vec2 kSize{700, 560}, kAt{0, 12};
    modalPanel(w, pause, kSize, Shade::Whole, kAt);
    placeAt(caption(w, pause, "Title", "PAUSED", 80).sceneObject(), {0.5f, 0.5f},
            kAt + Vec2{0, 200}, {600, 100});
    const char* buttons[][2] = {
        {"ResumeButton", "RESUME"}, {"RestartButton", "RESTART"}, {"MainMenuButton", "MAIN MENU"}};
    for (int k = 0; k < 3; ++k) {
        if (SceneObject* b = child(pause, buttons[k][0])) {
            placeAt(*b, {0.5f, 0.5f}, kAt + Vec2{0, 50.0f - 124.0f * static_cast<float>(k)},
                    {460, 104});
            styleButton(w, b, kButton, buttons[k][1], 48);
        }
    }
}

}  // namespace lapline
