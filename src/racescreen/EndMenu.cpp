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

constexpr Vec2 kEndPanel{1560, 860};
// The left column's middle, and the results table's left edge and row height.
constexpr float kLeft = -440;
constexpr float kTableX = -70, kTableTop = 330, kRow = 54;
constexpr Color kPlayerRow{1.0f, 0.84f, 0.25f, 0.2f};

void layOutSummary(World& w, SceneObject& menu, EndMenuResults& results) {
    const char* rows[][2] = {
        {"Position", "PositionValue"}, {"Time", "TimeValue"}, {"Coins", "CashValue"}};
    for (int k = 0; k < 3; ++k) {
        const float y = 245.0f - 85.0f * static_cast<float>(k);
        captionAt(w, menu, std::string(rows[k][0]) + "Caption", {0.5f, 0.5f}, {kLeft - 190, y},
                  {260, 72}, 44, MiddleLeft, FontWeight::Regular)
            .setText(rows[k][0]);
        if (SceneObject* value = child(menu, rows[k][1])) {
            placeAt(*value, {0.5f, 0.5f}, {kLeft + 60, y}, {240, 72});
            styleLabel(value, 48, MiddleLeft, k == 2 ? kGold : kText);
        }
    }
    results.reward = &captionAt(w, menu, "RewardValue", {0.5f, 0.5f}, {kLeft + 250, 75}, {140, 72},
                                48, MiddleLeft);
}

void layOutButtons(World& w, SceneObject& menu, EndMenuResults& results) {
    const char* buttons[][2] = {{"NextLevelButton", "NEXT LEVEL"},
                                {"RestartButton", "RESTART"},
                                {"MainMenuButton", "MAIN MENU"}};
    for (int k = 0; k < 3; ++k) {
        SceneObject* b = child(menu, buttons[k][0]);
        if (!b)
            continue;
        placeAt(*b, {0.5f, 0.5f}, {kLeft, -30.0f - 120.0f * static_cast<float>(k)}, {600, 104});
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
                              {"Car", "CAR", 90, 380, MiddleLeft},
                              {"Time", "TIME", 480, 170, MiddleRight},
                              {"Best", "BEST LAP", 660, 170, MiddleRight}};
    SceneObject& table = w.createObject("Results", menu.transform());
    const float height = 48 + kRow * static_cast<float>(results.rows.size());
    placeAt(table, {0.5f, 0.5f}, {kTableX + 420, kTableTop - height / 2}, {840, height});
    // Headings and rows from the table's top left corner, fields from a row's left edge.
    for (const Column& c : columns) {
        captionAt(w, table, std::string(c.name) + "Heading", {0, 1}, {c.x, -4}, {c.width, 40}, 28,
                  c.alignment, FontWeight::Regular)
            .setText(c.heading);
    }
    for (size_t k = 0; k < results.rows.size(); ++k) {
        SceneObject& row = w.createObject("Row" + std::to_string(k + 1), table.transform());
        placeAt(row, {0, 1}, {0, -48 - kRow * static_cast<float>(k)}, {840, kRow - 4});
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

}  // namespace

void layOutEndMenu(World& w, SceneObject& menu, RaceProgress& progress, SceneObject* raceCanvas) {
    modalPanel(w, menu, kEndPanel);
    auto& results = menu.addComponent<EndMenuResults>();
    results.progress = &progress;
    results.raceCanvas = raceCanvas;
    results.title = &captionAt(w, menu, "Title", {0.5f, 0.5f}, {0, kEndPanel.y / 2 - 55},
                               {1400, 80}, 72, MiddleCenter);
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
}

void layOutPausePanel(World& w, SceneObject& pause) {
    modalPanel(w, pause, {700, 600});
    placeAt(caption(w, pause, "Title", "PAUSED", 80).sceneObject(), {0.5f, 0.5f}, {0, 215},
            {600, 100});
    const char* buttons[][2] = {
        {"ResumeButton", "RESUME"}, {"RestartButton", "RESTART"}, {"MainMenuButton", "MAIN MENU"}};
    for (int k = 0; k < 3; ++k) {
        if (SceneObject* b = child(pause, buttons[k][0])) {
            placeAt(*b, {0.5f, 0.5f}, {0, 65.0f - 130.0f * static_cast<float>(k)}, {460, 110});
            styleButton(w, b, kButton, buttons[k][1], 48);
        }
    }
}

}  // namespace lapline
