#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"

namespace lapline::test {

// A world drawn off-screen at a small size.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        auto context = OffscreenContext::create({kWidth, kHeight}, &error);
        ASSERT_TRUE(context) << error;
        renderer = &world.addSystem<RenderSystem>(std::move(context));
    }
    Texture frame() {
        world.runFrame(1.0f / 60);
        return renderer->readFrame();
    }

    static constexpr int kWidth = 320;
    static constexpr int kHeight = 180;
    World world;
    RenderSystem* renderer = nullptr;
};

// Unit cube around the origin, faces wound clockwise as seen from outside.
inline std::shared_ptr<Mesh> cubeMesh(Color color = Color::white()) {
    auto mesh = std::make_shared<Mesh>();
    const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& f : n) {
        // Two axes across the face, chosen so that u x v points inward: clockwise from outside.
        const Vec3 u = std::abs(f.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = cross(f, u);
        const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        for (auto [a, b] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
            mesh->vertices.push_back((f + u * static_cast<float>(a) + v * static_cast<float>(b)) *
                                     0.5f);
        mesh->triangles.insert(mesh->triangles.end(),
                               {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    mesh->colors.assign(mesh->vertices.size(), color);
    return mesh;
}

}  // namespace lapline::test
