#include "racescreen/HudStyle.h"

#include <span>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace lapline::hud_style {

namespace {
constexpr Color kTextShadow{0, 0, 0, 0.6f};
}  // namespace

SceneObject* child(SceneObject& parent, std::string_view name) {
    Transform* t = parent.transform().find(name);
    if (!t)
        log::warning("RaceHud: no " + std::string(name) + " under " + parent.name());
    return t ? &t->sceneObject() : nullptr;
}

SceneObject* root(World& w, std::string_view name) {
    for (SceneObject* o : w.rootObjects())
        if (o->name() == name)
            return o;
    log::warning("RaceHud: the scene has no " + std::string(name));
    return nullptr;
}

void stretch(SceneObject& o) {
    RectTransform& rt = placeAt(o, {0, 0}, {0, 0}, {0, 0});
    rt.anchorMax = {1, 1};
}

void style(TextLabel& label, int fontSize, TextAlignment alignment, Color color,
           FontWeight weight) {
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.setColor(color);
    label.weight = weight;
    label.shadow = kTextShadow;
}

TextLabel& caption(World& w, SceneObject& parent, std::string name, std::string text, int fontSize,
                   TextAlignment alignment, FontWeight weight) {
    auto& label = w.createObject(std::move(name), parent.transform()).addComponent<TextLabel>();
    label.setText(std::move(text));
    style(label, fontSize, alignment, kText, weight);
    return label;
}

TextLabel& captionAt(World& w, SceneObject& parent, std::string name, Vec2 point, Vec2 offset,
                     Vec2 size, int fontSize, TextAlignment alignment, FontWeight weight) {
    TextLabel& label = caption(w, parent, std::move(name), "", fontSize, alignment, weight);
    placeAt(label.sceneObject(), point, offset, size);
    return label;
}

void styleLabel(SceneObject* o, int fontSize, TextAlignment alignment, Color color,
                FontWeight weight) {
    if (!o)
        return;
    if (auto* label = o->getComponent<TextLabel>())
        style(*label, fontSize, alignment, color, weight);
}

void styleButton(World& w, SceneObject* o, Color face, std::string text, int fontSize) {
    if (!o)
        return;
    if (!o->getComponent<Image>())
        o->addComponent<Image>().color = face;
    caption(w, *o, "Label", std::move(text), fontSize);
}

SceneObject& modalPanel(World& w, SceneObject& canvas, Vec2 size, Shade shade, Vec2 offset) {
    // The whole canvas keeps pointers off what lies below; it is clear, so it costs no drawing.
    auto& blocker = canvas.addComponent<Image>();
    blocker.color = Color::clear();
    blocker.blocksPointer = true;
    SceneObject& panel = w.createObject("Panel", canvas.transform());
    placeAt(panel, {0.5f, 0.5f}, offset, size);
    panel.addComponent<Image>().color = kPanel;
    struct Strip {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position{0, 0};
    };
    // Anchored to the canvas's top: they grow downward, below the canvas.
    const Strip whole[] = {{"Shade", {0, 0}, {1, 1}, {0.5f, 1}, {0, kShadeBelow}}};
    // Not under the panel: blending the screen over twice is what a software renderer's frame
    // feels.
    const Strip round[] = {
        {"ShadeLeft", {0, 0}, {0.5f, 1}, {0, 1}, {-size.x / 2, kShadeBelow}},
        {"ShadeRight", {0.5f, 0}, {1, 1}, {1, 1}, {-size.x / 2, kShadeBelow}},
        {"ShadeBelow",
         {0.5f, 0},
         {0.5f, 0.5f},
         {0.5f, 0},
         {size.x, kShadeBelow - size.y / 2},
         {0, -kShadeBelow}},
        {"ShadeAbove", {0.5f, 0.5f}, {0.5f, 1}, {0.5f, 1}, {size.x, -size.y / 2}},
    };
    size_t at = 0;
    for (const Strip& strip :
         shade == Shade::Whole ? std::span<const Strip>(whole) : std::span<const Strip>(round)) {
        SceneObject& o = w.createObject(strip.name, canvas.transform());
        o.transform().setSiblingIndex(at++);
        RectTransform& rt = o.addComponent<RectTransform>();
        rt.anchorMin = strip.anchorMin;
        rt.anchorMax = strip.anchorMax;
        rt.pivot = strip.pivot;
        rt.sizeDelta = strip.sizeDelta;
        rt.anchoredPosition = strip.position;
        auto& image = o.addComponent<Image>();
        image.color = kShade;
        // The shade over the whole race keeps pointers off it as the canvas does; it is also
        // how the layout check knows the shade dims what it covers.
        image.blocksPointer = shade == Shade::Whole;
    }
    panel.transform().setSiblingIndex(at);  // drawn below the labels and buttons
    return panel;
}

}  // namespace lapline::hud_style
