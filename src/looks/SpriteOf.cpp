#include "looks/SpriteOf.h"

namespace lapline {

std::shared_ptr<const Sprite> spriteOf(std::shared_ptr<Texture> texture, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    texture->name = name;
    sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    sprite->texture = std::move(texture);
    sprite->name = std::move(name);
    return sprite;
}

}  // namespace lapline
