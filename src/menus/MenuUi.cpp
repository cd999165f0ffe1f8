#include "menus/MenuUi.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace lapline::menu_ui {

namespace {
// DejaVu Sans runs at a little over half an em a letter on average.
constexpr float kLetterWidth = 0.55f;
}  // namespace

std::string wrapped(const std::string& text, float width, int fontSize) {
    const auto perLine = static_cast<size_t>(std::max(1.0f, width / (kLetterWidth * fontSize)));
    std::string out, line, word;
    auto flushWord = [&] {
        if (!line.empty() && line.size() + 1 + word.size() > perLine) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text + " ") {
        if (c == '\n') {
            if (!word.empty())
                flushWord();
            out += line + "\n";
            line.clear();
        } else if (c == ' ') {
            if (!word.empty())
                flushWord();
        } else {
            word += c;
        }
    }
    return out + line;
}

SceneObject& canvas(World& w, std::string name, int sortingOrder) {
    SceneObject& o = w.createObject(std::move(name));
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

SceneObject& hidden(SceneObject& o) {
    o.setActive(false);
    return o;
}

SceneObject& element(World& w, std::string name, Transform& parent, Place place) {
    SceneObject& o = w.createObject(std::move(name), parent);
    placeAt(o, place.anchor, place.offset, place.size);
    return o;
}

SceneObject& fill(World& w, std::string name, Transform& parent) {
    return w.createObject(std::move(name), parent);
}

Image& backdrop(World& w, std::string name, Transform& parent, Color color) {
    SceneObject& o = w.createObject(std::move(name), parent);
    // Its parent's width, from its top down to well below its bottom.
    RectTransform& rt = placeAt(o, {0.5f, 1}, {0, 0}, {0, kBackdropBelow});
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    auto& img = o.addComponent<Image>();
    img.color = color;
    img.blocksPointer = true;
    return img;
}

TextLabel& label(World& w, std::string name, Transform& parent, Place place, std::string text,
                 int fontSize, Color color) {
    auto& l = element(w, std::move(name), parent, place).addComponent<TextLabel>();
    l.alignment = TextAlignment::MiddleCenter;
    l.setText(wrapped(text, place.size.x, fontSize));
    l.fontSize = fontSize;
    l.setColor(color);
    return l;
}

Image& image(World& w, std::string name, Transform& parent, Place place, Color color) {
    auto& img = element(w, std::move(name), parent, place).addComponent<Image>();
    img.color = color;
    return img;
}

Transform& dialog(World& w, Transform& parent, Vec2 size, std::string title, std::string body,
                  int bodyFontSize, float bodyHeight) {
    backdrop(w, "Dim", parent, colors::dim);
    SceneObject& window = element(w, "Window", parent, {{0.5f, 0.5f}, {0, 0}, size});
    window.addComponent<Image>().color = colors::panel;
    Transform& win = window.transform();
    const float width = size.x - 100;
    label(w, "Title", win, {{0.5f, 1}, {0, -30}, {width, 100}}, std::move(title), 72, colors::gold)
        .weight = FontWeight::Bold;
    if (bodyHeight <= 0)
        bodyHeight = size.y - kDialogBody - kDialogButtons;
    label(w, "Body", win, {{0.5f, 1}, {0, -kDialogBody}, {width, bodyHeight}}, std::move(body),
          bodyFontSize);
    return win;
}

Button& button(World& w, std::string name, Transform& parent, Place place, std::string text,
               Color color) {
    SceneObject& o = element(w, std::move(name), parent, place);
    o.addComponent<Image>().color = color;
    auto& b = o.addComponent<Button>();
    auto& l = fill(w, "Text", o.transform()).addComponent<TextLabel>();
    l.alignment = TextAlignment::MiddleCenter;
    l.weight = FontWeight::Bold;
    l.setText(std::move(text));
    l.fontSize = 40;
    return b;
}

}  // namespace lapline::menu_ui
