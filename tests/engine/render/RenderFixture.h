#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace lapline::test {

// A world drawn off-screen at a small size, with a camera at the origin looking along +Z.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto context = OffscreenContext::create({kWidth, kHeight}, &error);
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
        cameraObject = &world.createObject("Main Camera");
        camera = &cameraObject->addComponent<Camera>();
    }
    Texture frame() {
        world.runFrame(1.0f / 60);
        return renderer->readFrame();
    }
    MeshRenderer& add(std::shared_ptr<Mesh> mesh, Vec3 at, const char* name = "Thing") {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.setMesh(std::move(mesh));
        return r;
    }

    static constexpr int kWidth = 160;
    static constexpr int kHeight = 90;
    World world;
    RenderSystem* renderer = nullptr;
    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
};

inline std::shared_ptr<Mesh> cubeMesh(Color color = Color::white()) {
    MeshBuilder b;
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, color);
    return b.build();
}

// A square in the x-y plane facing -Z (toward a camera at the origin), `side` across.
inline std::shared_ptr<Mesh> wallMesh(float side, Color color = Color::white()) {
    MeshBuilder b;
    const float h = side / 2;
    b.face({{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}}, {0, 0, -1}, color);
    auto mesh = b.build();
    mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    return mesh;
}

}  // namespace lapline::test
