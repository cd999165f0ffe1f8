/*
 * Turns the world's canvases into quads, bars and text on a Painter2D. addUiLayer registers
 * drawCanvases as an overlay; drawCanvases takes the outermost canvases from ui_layout and walks
 * each object tree with a CanvasPainter, an object before its children, so children cover their
 * parents. Screen size and scale stay fixed for one canvas's walk. Rectangles arrive from
 * ui_layout::screenRect already in pixels, so only the font size is still multiplied by the scale.
 */
#include "engine/ui/UiDrawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Painter2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"

namespace lapline {

namespace {

constexpr Color kPlate{0.08f, 0.1f, 0.14f, 0.78f};
constexpr Color kPlateHeld{0.22f, 0.26f, 0.34f, 0.9f};
constexpr Color kTrack{0.08f, 0.1f, 0.14f, 0.7f};
constexpr Color kFill{0.95f, 0.72f, 0.15f, 1};
constexpr Color kHandle{0.96f, 0.96f, 0.96f, 1};

// Does not clamp, and gives alpha a factor of its own: times(c, 0.75f) darkens at the same
// opacity, while times(kPlate, 1, 0.5f) keeps the colour and takes alpha from 0.78 to 0.39.
Color times(Color c, float rgb, float alpha = 1) {
    return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * alpha};
}

// The rectangle's corners turned about its pivot by the object's rotation in the screen's
// plane (a speedometer needle); unturned for the common case.
std::array<Vec2, 4> corners(const SceneObject& object, Rect r) {
    // Counter-clockwise from the bottom left, since y grows upwards in screenRect's pixels.
    std::array<Vec2, 4> c{Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y},
                          Vec2{r.x + r.width, r.y + r.height}, Vec2{r.x, r.y + r.height}};
    const Quat q = object.transform().rotation();
    if (q == Quat::identity())
        return c;
    Vec2 pivot{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    if (const auto* rt = object.getComponent<RectTransform>())
        pivot = {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
    for (Vec2& p : c) {
        // The corner is turned relative to the pivot and moved back. z is dropped, so a rotation
        // out of the screen's plane narrows the quad instead of giving perspective.
        const Vec3 turned = q * Vec3{p.x - pivot.x, p.y - pivot.y, 0};
        p = {pivot.x + turned.x, pivot.y + turned.y};
    }
    return c;
}

struct CanvasPainter {
    Painter2D& painter;
    Vec2 screen;
    float scale;

    void element(const SceneObject& object) {
        // Returns before the children are reached, so an inactive object hides its whole subtree.
        // A disabled component only loses its own drawing.
        if (!object.activeSelf())
            return;
        const Rect rect = ui_layout::screenRect(object, screen);
        const auto* button = object.getComponent<Button>();
        // Held and dimmed both need an enabled button; the image of a disabled one is drawn in its
        // plain tint.
        const bool live = button && button->enabled();
        const bool held = live && button->pressed();
        const bool dimmed = live && !button->interactable;

        const auto* image = object.getComponent<Image>();
        if (image && image->enabled()) {
            Color tint = image->color;
            if (held)
                tint = times(tint, 0.75f);
            if (dimmed)
                tint = times(tint, 1, 0.5f);
            if (image->sprite && image->sprite->texture) {
                const Sprite& s = *image->sprite;
                const float w = static_cast<float>(s.texture->width);
                const float h = static_cast<float>(s.texture->height);
                // The sprite's rect is in texture pixels and becomes a 0 to 1 range: x 128, width
                // 64 in a texture 256 wide gives 0.5 and 0.25. An empty rect stands for the whole
                // texture.
                const Rect uv =
                    s.rect.width > 0 && s.rect.height > 0
                        ? Rect{s.rect.x / w, s.rect.y / h, s.rect.width / w, s.rect.height / h}
                        : Rect{0, 0, 1, 1};
                painter.quad(corners(object, rect), s.texture, uv, tint);
            } else {
                painter.quad(corners(object, rect), nullptr, {0, 0, 1, 1}, tint);
            }
        } else if (live && object.getComponent<RectTransform>()) {
            painter.quad(corners(object, rect), nullptr, {0, 0, 1, 1},
                         times(held ? kPlateHeld : kPlate, 1, dimmed ? 0.5f : 1));
        }

        const auto* slider = object.getComponent<Slider>();
        // The mere presence of an Image, enabled or not, keeps the built-in bar from being drawn.
        if (slider && slider->enabled() && !image && object.getComponent<RectTransform>())
            this->slider(*slider, rect);

        const auto* label = object.getComponent<TextLabel>();
        if (label && label->enabled() && !label->text().empty()) {
            TextStyle style;
            // Reference units to pixels: size 32 at scale 1.5 is 48 pixels.
            style.pixelSize = static_cast<float>(label->fontSize) * scale;
            style.color = label->color();
            if (dimmed)
                style.color.a *= 0.5f;
            style.alignment = label->alignment;
            style.weight = label->weight;
            style.shadow = label->shadow;
            painter.text(label, label->text(), rect, style);
        }

        // Children come last to lie on top. A nested canvas is drawn here too, at the outer
        // canvas's scale, because outermostCanvases leaves it out.
        for (const Transform* child : object.transform().children())
            element(child->sceneObject());
    }

    // A bar across the middle of its rectangle, filled up to the value, and a handle there.
    void slider(const Slider& s, Rect r) {
        const float span = s.maxValue - s.minValue;
        // An empty or reversed range shows as 0 instead of dividing by zero. With a range of 0 to
        // 200, value 50 gives 0.25.
        const float t = span > 0 ? std::clamp((s.value() - s.minValue) / span, 0.0f, 1.0f) : 0.0f;
        const float bar = std::max(4.0f, r.height * 0.25f);
        const float y = r.y + (r.height - bar) * 0.5f;
        painter.rect({r.x, y, r.width, bar}, kTrack);
        painter.rect({r.x, y, r.width * t, bar}, kFill);
        // The square handle is centred on the end of the fill, so at either end it overhangs the
        // bar by half its side: 16 pixels for a rectangle 40 high.
        const float handle = r.height * 0.8f;
        painter.rect(
            {r.x + r.width * t - handle * 0.5f, r.y + (r.height - handle) * 0.5f, handle, handle},
            kHandle);
    }
};

}  // namespace

void drawCanvases(World& world, Painter2D& painter) {
    const PixelSize size = painter.size();
    const Vec2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
    for (const Canvas* canvas : ui_layout::outermostCanvases(world)) {
        // layoutScale is the scale screenRect uses for this root, which keeps text in proportion
        // to its rectangle.
        CanvasPainter p{painter, screen, ui_layout::layoutScale(*canvas, screen)};
        p.element(canvas->sceneObject());
    }
}

void addUiLayer(RenderSystem& renderSystem) {
    renderSystem.addOverlay(drawCanvases);
}

}  // namespace lapline
