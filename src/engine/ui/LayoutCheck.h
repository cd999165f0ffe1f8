#pragma once

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vec.h"

namespace lapline {

class FontLibrary;
class World;

namespace ui_layout {

// Something drawn below every canvas that the UI must keep clear of (a 3D model's outline).
struct ScreenArea {
    std::string name;
    Rect rect;  // pixels, origin at the bottom left
};

struct LayoutCheck {
    Vec2 screen{1920, 1080};
    std::vector<ScreenArea> below;
    // Text is measured in these fonts; without them it is not checked.
    FontLibrary* fonts = nullptr;
    // How far a caption keeps clear of its control's edges, left and right, top and bottom,
    // in its font size.
    float captionMarginX = 0.5f;
    float captionMarginY = 0.2f;
};

// What is wrong with the layout of the screen as it stands, one line a fault, naming
// elements by their path from their canvas. What the player reads or touches is an element:
// a control, a label with text, a picture (an image with a sprite). Faults:
// - two elements overlap, unless one lies inside the other in the hierarchy (a caption on
//   its button, a needle on its dial);
// - a plain image overlaps an element without being its background (drawn before it and
//   holding it whole) or part of it (inside it in the hierarchy);
// - a shade (an image that keeps pointers off what lies below) covers part of an element
//   drawn before it; one that covers it whole dims it, and the element is not checked;
// - an element leaves the screen;
// - a label's text does not fit its rectangle, or a caption its control with the margin.
std::vector<std::string> layoutFaults(World& world, const LayoutCheck& check);

}  // namespace ui_layout
}  // namespace lapline
