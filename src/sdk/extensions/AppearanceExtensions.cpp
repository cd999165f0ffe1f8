#include "sdk/extensions/AppearanceExtensions.h"

#include <algorithm>
#include <limits>

#include <fmt/core.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "sdk/extensions/ValueExtensions.h"

namespace TovarnSDKSlim::ExtensionMethods {

namespace {

int channelByte(float channel) {
    const float scaled = RoundHalfToEven(channel * 255.0f);
    if (!(scaled > 0.0f))  // NaN too
        return 0;
    return static_cast<int>(std::min(scaled, 255.0f));
}

}  // namespace

void SetAlpha(lapline::Material& i_Material, float i_A) {
    lapline::Color c = i_Material.color();
    c.a = i_A;
    i_Material.setColor(c);
}

void SetAlpha(lapline::TextLabel* i_Text, float i_Alpha) {
    if (!i_Text || !i_Text->alive())
        return;
    lapline::Color c = i_Text->color();
    c.a = i_Alpha;
    i_Text->setColor(c);
}

std::string SetColor(std::string_view i_String, lapline::Color i_Color) {
    const std::string hex = fmt::format("{:02X}{:02X}{:02X}", channelByte(i_Color.r),
                                        channelByte(i_Color.g), channelByte(i_Color.b));
    return fmt::format("<color=#{0}>{1}</color>", hex, i_String);
}

lapline::Sprite ConvertToSprite(const std::shared_ptr<const lapline::Texture>& i_Texture) {
    lapline::Sprite sprite;
    sprite.texture = i_Texture;
    if (i_Texture) {
        sprite.rect = {0, 0, static_cast<float>(i_Texture->width),
                       static_cast<float>(i_Texture->height)};
        sprite.name = i_Texture->name;
    }
    sprite.pivot = {0.5f, 0.5f};
    sprite.pixelsPerUnit = 100;
    return sprite;
}

lapline::Bounds ComputeTotalBounds(const lapline::Transform& i_Target) {
    lapline::log::error("COMPUTE");
    constexpr float big = std::numeric_limits<float>::max();
    lapline::Bounds box{{big, big, big}, {-big, -big, -big}};

    const lapline::SceneObject& target = i_Target.sceneObject();
    auto renderers = target.getComponentsInChildren<lapline::Renderer>(false);
    if (auto* own = target.getComponent<lapline::Renderer>())
        renderers.push_back(own);
    for (const lapline::Renderer* r : renderers)
        box.encapsulate(r->bounds());
    if (renderers.empty())
        box.encapsulate(i_Target.position());
    return box;
}

}  // namespace TovarnSDKSlim::ExtensionMethods
