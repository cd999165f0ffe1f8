/*
 * Keeps one texture offset per property name: reading an unset name gives a default Vec2 and
 * stores nothing, while setting a name again overwrites it.
 */
#include "engine/render/Material.h"

namespace lapline {

Vec2 Material::textureOffset(std::string_view property) const {
    auto it = offsets_.find(property);
    return it == offsets_.end() ? Vec2{} : it->second;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
    auto it = offsets_.find(property);
    if (it == offsets_.end()) {
        offsets_.emplace(std::string(property), offset);
    } else {
        it->second = offset;
    }
}

}  // namespace lapline
