#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

namespace lapline::test {
namespace {

class WorldDrawing : public RenderFixture {};

TEST_F(WorldDrawing, SkyAboveAndACubeInFront) {
    SceneObject& cam = world.createObject("Main Camera");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 1, -5});
    SceneObject& cube = world.createObject("Cube");
    cube.addComponent<MeshRenderer>().setMesh(cubeMesh({0.9f, 0.2f, 0.2f, 1}));
    cube.transform().setPosition({0, 1, 0});
    cube.transform().setEulerAngles({0, 30, 0});
    const Texture image = frame();
    png::save(image, "/tmp/cube.png");
}

}  // namespace
}  // namespace lapline::test
