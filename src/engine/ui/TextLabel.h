#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/TextStyle.h"

namespace lapline {

// Text on a canvas, in DejaVu Sans, placed in its rectangle by the alignment. fontSize is in
// the canvas's reference units, like every other size of the UI.
class TextLabel : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int fontSize = 32;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    FontWeight weight = FontWeight::Regular;
    Color shadow = Color::clear();  // a drop shadow, unless fully clear

private:
    std::string text_;
    Color color_ = Color::white();
};

}  // namespace lapline
