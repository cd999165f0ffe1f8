/*
 * Searches the tagged objects in the order given and returns the first enabled camera, even when
 * an object has several.
 */
#include "engine/render/MainCamera.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace lapline {

Camera* mainCamera(const World& world) {
    for (SceneObject* object : world.findAllWithTag(kMainCameraTag)) {
        for (Camera* camera : object->getComponents<Camera>()) {
            if (camera->enabled())
                return camera;
        }
    }
    return nullptr;
}

}  // namespace lapline
