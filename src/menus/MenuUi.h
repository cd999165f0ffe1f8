#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace lapline {

class World;

// Small builders for the menus' UI, in the canvas's reference units (1920 x 1080).
namespace menu_ui {

// Where an element sits: its anchor point in the parent (fractions), its offset from it and
// its size. The element's pivot is the anchor point, so {1, 1} hangs it from the top right.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 offset{0, 0};
    Vec2 size{320, 96};
};

namespace colors {
inline constexpr Color panel{0.08f, 0.10f, 0.16f, 1};
inline constexpr Color dim{0, 0, 0, 0.6f};
inline constexpr Color button{0.95f, 0.55f, 0.10f, 1};
inline constexpr Color quiet{0.25f, 0.30f, 0.42f, 1};
inline constexpr Color text = Color::white();
inline constexpr Color gold{1.0f, 0.84f, 0.25f, 1};
inline constexpr Color shadow{0, 0, 0, 0.6f};  // under text over the 3D view
}  // namespace colors

// The text broken into lines at blanks so that each fits `width` reference units at that
// font size (as near as an average letter tells).
std::string wrapped(const std::string& text, float width, int fontSize);

SceneObject& canvas(World& w, std::string name, int sortingOrder);
// The object, made inactive: it waits for something to show it.
SceneObject& hidden(SceneObject& o);
// An object placed in its parent.
SceneObject& element(World& w, std::string name, Transform& parent, Place place);
// An object that fills its parent.
SceneObject& fill(World& w, std::string name, Transform& parent);
// A background that also keeps pointers off what lies below it. It reaches kBackdropBelow
// units below its parent, down under the place kept for a banner, so no strip of what it
// covers shows there.
Image& backdrop(World& w, std::string name, Transform& parent, Color color);
inline constexpr float kBackdropBelow = 1000;
// Centred in its place, broken into lines that fit.
TextLabel& label(World& w, std::string name, Transform& parent, Place place, std::string text,
                 int fontSize = 40, Color color = colors::text);
Image& image(World& w, std::string name, Transform& parent, Place place, Color color);
// A dialog over a dimmed screen: a window of that size with its "Title" and "Body" labels,
// the body below the title, kDialogBody units down from the window's top, and as high as
// given (0: down to the buttons). Returns the window, for the dialog's buttons, which go in
// its bottom kDialogButtons units.
Transform& dialog(World& w, Transform& parent, Vec2 size, std::string title, std::string body,
                  int bodyFontSize = 44, float bodyHeight = 0);
inline constexpr float kDialogBody = 140;
inline constexpr float kDialogButtons = 190;
// A coloured button with its text in a child label "Text".
Button& button(World& w, std::string name, Transform& parent, Place place, std::string text,
               Color color = colors::button);

}  // namespace menu_ui
}  // namespace lapline
