#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace lapline {

// How a surface looks: a main colour, a main texture and per-property texture offsets
// (property names as in "_MainTex").
class Material {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<const Texture> t) { mainTexture_ = std::move(t); }

    Vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);

private:
    std::string name_;
    Color color_ = Color::white();
    std::shared_ptr<const Texture> mainTexture_;
    std::map<std::string, Vec2, std::less<>> offsets_;
};

}  // namespace lapline
