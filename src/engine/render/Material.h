#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace lapline {

// How a surface looks: a main colour (times the mesh's vertex colours), a main texture,
// per-property texture offsets (property names as in "_MainTex") and how light and depth
// treat it.
class Material {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";

    enum class Shading : std::uint8_t {
        Lit,    // the sun and the sky light it
        Unlit,  // its colours as they are
    };

    Material() = default;
    explicit Material(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
    void setMainTexture(std::shared_ptr<const Texture> t) { mainTexture_ = std::move(t); }

    Vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);

    Shading shading() const { return shading_; }
    void setShading(Shading s) { shading_ = s; }
    // Blended over what is behind it by its alpha, drawn after everything opaque.
    bool transparent() const { return transparent_; }
    void setTransparent(bool t) { transparent_ = t; }
    // Both faces drawn (a flat wall seen from either side).
    bool doubleSided() const { return doubleSided_; }
    void setDoubleSided(bool d) { doubleSided_ = d; }

private:
    std::string name_;
    Color color_ = Color::white();
    std::shared_ptr<const Texture> mainTexture_;
    std::map<std::string, Vec2, std::less<>> offsets_;
    Shading shading_ = Shading::Lit;
    bool transparent_ = false;
    bool doubleSided_ = false;
};

}  // namespace lapline
