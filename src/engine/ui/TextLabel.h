#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace lapline {

class TextLabel : public Component {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    int fontSize = 32;

private:
    std::string text_;
    Color color_ = Color::white();
};

}  // namespace lapline
