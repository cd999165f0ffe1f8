#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/TextStyle.h"

namespace lapline {

class SceneObject;
class TextLabel;
class World;

// The race screen's looks, shared by its parts: colours, and helpers that style and place
// its labels, buttons and panels. Sizes are in the canvases' 1920 x 1080 reference units.
namespace hud_style {

constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.92f};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kButton{0.16f, 0.22f, 0.36f, 0.95f};
constexpr Color kArrow{0.15f, 0.15f, 0.2f, 0.6f};
constexpr Color kAccelerate{0.12f, 0.55f, 0.22f, 0.75f};
constexpr Color kBrake{0.65f, 0.13f, 0.12f, 0.75f};
constexpr Color kText = Color::white();
constexpr Color kDim{0.78f, 0.82f, 0.9f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kWarning{1.0f, 0.3f, 0.2f, 1};
constexpr Color kGo{0.35f, 0.95f, 0.4f, 1};

// The object called `name` below `parent`, or nullptr and a warning.
SceneObject* child(SceneObject& parent, std::string_view name);
// The root object called `name`, or nullptr and a warning.
SceneObject* root(World& world, std::string_view name);
// Fills its parent.
void stretch(SceneObject& o);

void style(TextLabel& label, int fontSize, TextAlignment alignment, Color color, FontWeight weight);
// A new label below `parent`.
TextLabel& caption(World& w, SceneObject& parent, std::string name, std::string text, int fontSize,
                   TextAlignment alignment = TextAlignment::MiddleCenter,
                   FontWeight weight = FontWeight::Bold);
// A new label below `parent`, placed like placeAt.
TextLabel& captionAt(World& w, SceneObject& parent, std::string name, Vec2 point, Vec2 offset,
                     Vec2 size, int fontSize, TextAlignment alignment,
                     FontWeight weight = FontWeight::Bold);
void styleLabel(SceneObject* o, int fontSize, TextAlignment alignment, Color color = kText,
                FontWeight weight = FontWeight::Bold);
// A button's face and its caption, which fills it.
void styleButton(World& w, SceneObject* o, Color face, std::string text, int fontSize);
// How a panel's shade lies: over the whole screen, dimming what is behind, or round the panel,
// blending every pixel once (for a canvas with nothing of the race's screen left behind it).
enum class Shade { Whole, Round };
// How far a shade reaches below its canvas: down through the place kept for the banner, where
// the 3D view shows until the banner comes.
inline constexpr float kShadeBelow = 1000;
// A panel of that size, `offset` from the middle of the canvas, its shade, and the whole
// canvas keeping pointers off what lies below. A shade round the panel needs it in the middle.
SceneObject& modalPanel(World& w, SceneObject& canvas, Vec2 size, Shade shade,
                        Vec2 offset = {0, 0});

}  // namespace hud_style
}  // namespace lapline
