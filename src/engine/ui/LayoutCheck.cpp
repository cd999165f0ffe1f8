/*
 * Lists what the canvases show as rectangles, then searches that list for faults. An entry's index
 * is its place in the drawing order, so a lower index lies underneath. The passes in layoutFaults
 * build on one another: entries are collected, each is tied to its control, shades dim what they
 * cover, and only then are pairs, screen edges and text checked.
 */
#include "engine/ui/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/Painter2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiLayout.h"

namespace lapline::ui_layout {

namespace {

// Rectangles that share an edge, or miss by rounding, do not overlap.
constexpr float kSlack = 0.5f;
// A glyph's bitmap may reach a pixel past its pen's box (a 'T' at the left edge).
constexpr float kInkSlack = 1.5f;

// Surface is an image without a sprite: two of them may overlap freely. A Shade takes no part in
// the pair check; it only dims or cuts what was drawn before it.
enum class Kind { Element, Surface, Shade };

struct Shown {
    std::string name;
    Rect rect;
    Kind kind = Kind::Element;
    const SceneObject* object = nullptr;  // null for what is drawn below the canvases
    float scale = 1;                      // of its canvas
    const TextLabel* label = nullptr;
    // An index into the same list; it equals the entry's own index when no control holds it.
    size_t unit = 0;  // the control it lies in, or itself
    bool dimmed = false;
};

// Rectangles that lie apart give a negative width or height. Spans 0 to 100 and 99.7 to 200 share
// 0.3, which is under the slack, so they do not overlap.
bool overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool holds(const Rect& outer, const Rect& inner, float slack = kSlack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The object is the other one or lies below it in the hierarchy.
bool within(const SceneObject* object, const SceneObject* other) {
    return object && other && object->transform().isChildOf(other->transform());
}

// The search starts at the object itself, so a control is its own control. A disabled one is
// passed over and the climb goes on; one that is merely not interactable still counts.
const PointerTarget* controlOf(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (const auto* c = t->sceneObject().getComponent<PointerTarget>(); c && c->enabled())
            return c;
    }
    return nullptr;
}

// Writes into the caller's list, which must outlive it. canvas() sets the scale before visiting,
// because add() stamps it on every entry.
class Collector {
public:
    Collector(Vec2 screen, std::vector<Shown>& out) : screen_(screen), out_(out) {}

    void canvas(const Canvas& c) {
        scale_ = layoutScale(c, screen_);
        visit(c.sceneObject(), c.sceneObject().name());
    }

private:
    // In drawing order, as the canvases are drawn.
    void visit(const SceneObject& o, const std::string& path) {
        // Returning here leaves out the children too.
        if (!o.activeSelf())
            return;
        const Rect rect = screenRect(o, screen_);
        const auto* control = o.getComponent<PointerTarget>();
        const auto* image = o.getComponent<Image>();
        if (control && control->enabled()) {
            add(path, rect, Kind::Element, o);  // its own image is its face
        } else if (image && image->enabled() && image->color.a > 0) {
            // blocksPointer is tested first, so a panel with a sprite is still a Shade.
            add(path, rect,
                image->blocksPointer ? Kind::Shade
                : image->sprite      ? Kind::Element
                                     : Kind::Surface,
                o);
        }
        const auto* label = o.getComponent<TextLabel>();
        if (label && label->enabled() && !label->text().empty() && label->color().a > 0) {
            // A label gets its own entry even when its object already has one for a control or
            // image. The next line relies on this entry being the last.
            add(path, rect, Kind::Element, o);
            out_.back().label = label;
        }
        for (const Transform* child : o.transform().children())
            visit(child->sceneObject(), path + "/" + child->sceneObject().name());
    }
    void add(const std::string& path, Rect rect, Kind kind, const SceneObject& o) {
        out_.push_back({path, rect, kind, &o, scale_});
    }

    Vec2 screen_;
    std::vector<Shown>& out_;
    float scale_ = 1;
};

// The rectangle the label's glyphs cover on the screen, or nothing without a font.
std::optional<Rect> inkOf(const TextLabel& label, const Shown& shown, FontLibrary& fonts) {
    // Font size 30 at scale 0.75 is 22.5, which rounds to 23 pixels.
    const int pixelSize =
        static_cast<int>(std::lround(static_cast<float>(label.fontSize) * shown.scale));
    GlyphAtlas* atlas = fonts.atlas(label.weight, pixelSize);
    if (!atlas)
        return std::nullopt;
    const TextLayout layout = layoutText(*atlas, decodeUtf8(label.text()),
                                         {shown.rect.width, shown.rect.height}, label.alignment);
    if (layout.quads.empty())
        return std::nullopt;
    // Starting from the infinities lets the first quad set all four bounds; the empty layout has
    // already returned.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const TextLayout::Quad& q : layout.quads) {
        x0 = std::min(x0, q.screen.x);
        y0 = std::min(y0, q.screen.y);
        x1 = std::max(x1, q.screen.x + q.screen.width);
        y1 = std::max(y1, q.screen.y + q.screen.height);
    }
    // The painter puts the layout at the box's corner rounded to a pixel.
    const float bx = std::round(shown.rect.x), by = std::round(shown.rect.y);
    return Rect{bx + x0, by + y0, x1 - x0, y1 - y0};
}

// Each margin comes off both sides: 200 x 60 with margins 10 and 4 leaves 180 x 52.
Rect shrunk(const Rect& r, float dx, float dy) {
    return {r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// Needs a label and check.fonts, which the caller tests. Text without an atlas or glyphs is passed
// over without a fault.
void checkText(const Shown& shown, const std::vector<Shown>& all, const LayoutCheck& check,
               std::vector<std::string>& faults) {
    const TextLabel* label = shown.label;
    const auto ink = inkOf(*label, shown, *check.fonts);
    if (!ink)
        return;
    const std::string text = " text \"" + label->text() + "\"";
    if (!holds(shown.rect, *ink, kInkSlack))
        faults.push_back(shown.name + text + " does not fit its rectangle");
    const Shown& control = all[shown.unit];
    if (&control == &shown)
        return;
    // Font size 40 at scale 0.5 gives 20 pixels, so the default margins are 10 at the sides and 4
    // above and below.
    const float em = static_cast<float>(label->fontSize) * shown.scale;
    const Rect room = shrunk(control.rect, em * check.captionMarginX, em * check.captionMarginY);
    if (!holds(room, *ink, kInkSlack))
        faults.push_back(shown.name + text + " touches the edges of " + control.name);
}

}  // namespace

std::vector<std::string> layoutFaults(World& world, const LayoutCheck& check) {
    std::vector<Shown> shown;
    // These go in first, as they lie below every canvas. Having no object, they get no control and
    // skip the screen and text checks.
    for (const ScreenArea& area : check.below)
        shown.push_back({area.name, area.rect});
    Collector collect(check.screen, shown);
    for (const Canvas* c : outermostCanvases(world))
        collect.canvas(*c);

    // What lies in a control meets the rest of the screen as the control: each pair once.
    for (size_t k = 0; k < shown.size(); ++k) {
        shown[k].unit = k;
        const PointerTarget* control = shown[k].object ? controlOf(*shown[k].object) : nullptr;
        // Searching earlier entries is enough, since a parent is added before its children. Label
        // entries are skipped so that the unit is the control's face, not its own caption.
        for (size_t c = 0; control && c < k; ++c) {
            if (shown[c].object == &control->sceneObject() && !shown[c].label)
                shown[k].unit = c;
        }
    }

    std::vector<std::string> faults;
    // A shade dims what it covers whole; what it covers in part shows through its edge.
    for (size_t s = 0; s < shown.size(); ++s) {
        if (shown[s].kind != Kind::Shade)
            continue;
        for (size_t e = 0; e < s; ++e) {
            // Only whole units are tested here; the parts of a control take over its result
            // afterwards.
            if (shown[e].dimmed || shown[e].kind == Kind::Shade || shown[e].unit != e)
                continue;
            if (holds(shown[s].rect, shown[e].rect))
                shown[e].dimmed = true;
            else if (overlap(shown[s].rect, shown[e].rect) && shown[e].kind == Kind::Element)
                faults.push_back(shown[e].name + " is partly under the shade " + shown[s].name);
        }
    }

    // A unit's own unit is itself, so this order of writing cannot spoil a value still to be read.
    for (Shown& e : shown)
        e.dimmed = shown[e.unit].dimmed;
    std::set<std::pair<size_t, size_t>> reported;
    for (size_t a = 0; a < shown.size(); ++a) {
        const Shown& p = shown[a];
        if (p.dimmed || p.kind == Kind::Shade)
            continue;
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const Shown& q = shown[b];
            if (q.dimmed || q.kind == Kind::Shade || !overlap(p.rect, q.rect))
                continue;
            if (p.kind == Kind::Surface && q.kind == Kind::Surface)
                continue;
            // This also covers two entries of one object, such as an image and its label.
            if (within(p.object, q.object) || within(q.object, p.object))
                continue;
            // A plain image below an element and holding it whole is its background.
            if (p.kind == Kind::Surface && holds(p.rect, q.rect))
                continue;
            if (p.unit == q.unit) {
                // Two parts of the same control collide, so the parts are named rather than the
                // control.
                faults.push_back(p.name + " overlaps " + q.name);
            } else if (reported.insert(std::minmax(p.unit, q.unit)).second) {
                // With a button at 3, its caption at 4 and a label at 7, both pairs become (3, 7)
                // and give one line. The units need sorting because a nested control can come
                // before a later part of the outer one.
                faults.push_back(shown[std::min(p.unit, q.unit)].name + " overlaps " +
                                 shown[std::max(p.unit, q.unit)].name);
            }
        }
    }

    const Rect screen{0, 0, check.screen.x, check.screen.y};
    for (const Shown& e : shown) {
        if (e.dimmed || e.kind != Kind::Element || !e.object)
            continue;
        // A part inside a control is not tested against the screen; its control is.
        if (&shown[e.unit] == &e && !holds(screen, e.rect))
            faults.push_back(e.name + " leaves the screen");
        if (check.fonts && e.label)
            checkText(e, shown, check, faults);
    }
    return faults;
}

}  // namespace lapline::ui_layout
