#include "race/Scrolling_Texture.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace lapline {

void Scrolling_Texture::onFirstFrame() {
    rend = getComponent<Renderer>();
}

void Scrolling_Texture::onFrame() {
    if (rend) {
        rend->material().setTextureOffset(Material::kMainTexture,
                                          {world().time().gameTime * tExture_fLoat_sPeed, 0});
    }
}

}  // namespace lapline
