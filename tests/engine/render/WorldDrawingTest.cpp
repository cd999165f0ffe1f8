#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Sun.h"
#include "support/ImageChecks.h"

namespace lapline::test {
namespace {

class WorldDrawing : public RenderFixture {};

constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};
constexpr Color kGreen{0.1f, 0.8f, 0.2f, 1};

MeshRenderer& unlit(MeshRenderer& r) {
    r.material().setShading(Material::Shading::Unlit);
    return r;
}

TEST_F(WorldDrawing, SkyAboveTheHorizonGroundBelowAndHazeFar) {
    MeshBuilder ground;
    ground.face({{-500, -1, -500}, {500, -1, -500}, {500, -1, 500}, {-500, -1, 500}}, Vec3::up(),
                kGreen);
    add(ground.build(), {}).setStatic(true);  // land, cut small enough for the haze to follow
    camera->fogStart = 50;
    camera->fogEnd = 400;
    const Texture image = frame();

    EXPECT_TRUE(looksLikeSky(averageColor(image, 0, kHeight - 10, kWidth, 10)));
    const Color near = averageColor(image, 0, 0, kWidth, 8);
    EXPECT_GT(near.g, near.r + 0.2f) << "the ground is green under the camera";
    EXPECT_GT(near.g, near.b + 0.2f);
    // Toward the horizon the ground fades into the haze, the colour of the sky's horizon.
    const Color far = averageColor(image, 0, kHeight / 2 - 3, kWidth, 2);
    EXPECT_LT(colorDistance(far, camera->horizon), colorDistance(near, camera->horizon));
}

TEST_F(WorldDrawing, SunLitFacesAreBrighterThanShadedOnes) {
    SceneObject& sun = world.createObject("Sun");
    sun.addComponent<Sun>();
    sun.transform().setRotation(Quat::euler(0, 90, 0));  // shining along +X: the -X side is lit
    MeshRenderer& cube = add(cubeMesh(Color::white()), {0, 0, 3});
    cube.transform().setEulerAngles({0, 45, 0});
    const Texture image = frame();
    const Color left = averageColor(image, kWidth / 2 - 14, kHeight / 2 - 4, 8, 8);
    const Color right = averageColor(image, kWidth / 2 + 6, kHeight / 2 - 4, 8, 8);
    EXPECT_GT(left.r, right.r + 0.2f);
}

TEST_F(WorldDrawing, VertexColorsTimesTheMaterialColor) {
    MeshRenderer& wall = unlit(add(wallMesh(4, {1, 1, 0, 1}), {0, 0, 2}));
    wall.material().setColor({1, 0.5f, 1, 1});
    const Color c = averageColor(frame(), kWidth / 2 - 5, kHeight / 2 - 5, 10, 10);
    EXPECT_NEAR(c.r, 1, 0.02);
    EXPECT_NEAR(c.g, 0.5, 0.02);
    EXPECT_NEAR(c.b, 0, 0.02);
}

TEST_F(WorldDrawing, TextureOffsetByPropertyNameScrollsTheTexture) {
    auto texture = std::make_shared<Texture>(8, 1);
    for (int x = 0; x < 8; ++x)
        texture->setPixel(x, 0, x < 4 ? kRed : kGreen);
    MeshRenderer& wall = unlit(add(wallMesh(2), {0, 0, 1}));
    wall.material().setMainTexture(texture);
    const Texture before = frame();
    wall.material().setTextureOffset(Material::kMainTexture, {0.5f, 0});
    const Texture after = frame();
    // The left quarter of the screen shows the texture's left half, then, half a width on,
    // its right half.
    const int x = kWidth / 2 - kWidth / 8, y = kHeight / 2;
    EXPECT_LT(colorDistance(averageColor(before, x - 2, y - 2, 4, 4), kRed), 0.15f);
    EXPECT_LT(colorDistance(averageColor(after, x - 2, y - 2, 4, 4), kGreen), 0.15f);
}

TEST_F(WorldDrawing, TransparentShadeDarkensWhatIsBehindIt) {
    unlit(add(wallMesh(6, Color::white()), {0, 0, 3}));
    MeshRenderer& shade = unlit(add(wallMesh(2, {0, 0, 0, 0.5f}), {0, 0, 2}));
    shade.material().setTransparent(true);
    const Texture image = frame();
    EXPECT_NEAR(averageColor(image, kWidth / 2 - 3, kHeight / 2 - 3, 6, 6).r, 0.5f, 0.05f);
    EXPECT_NEAR(averageColor(image, 4, kHeight / 2 - 3, 6, 6).r, 1.0f, 0.02f);
}

TEST_F(WorldDrawing, SameMeshesDrawInstancedStaticGeometryMergedAndUnseenCulled) {
    const auto cube = cubeMesh();
    for (int k = 0; k < 60; ++k)
        add(cube, {static_cast<float>(k % 10) - 5, static_cast<float>(k / 10) - 3, 12});
    for (int k = 0; k < 40; ++k) {
        MeshRenderer& r = add(cubeMesh(kRed), {static_cast<float>(k) * 0.5f + 1, -4, 20});
        r.setStatic(true);
    }
    for (int k = 0; k < 10; ++k)
        add(cube, {0, 0, -10.0f - static_cast<float>(k)});  // behind the camera
    frame();
    const FrameStats& stats = renderer->stats();
    EXPECT_EQ(stats.itemsDrawn, 60);
    EXPECT_EQ(stats.itemsCulled, 10);
    // One instanced draw for the moving cubes, one merged draw for the static ones, the sky
    // and the sun.
    EXPECT_EQ(stats.drawCalls, 4);
    EXPECT_EQ(renderer->staticRebuilds(), 1u);
    frame();
    EXPECT_EQ(renderer->staticRebuilds(), 1u) << "unchanged static geometry is kept";
}

TEST_F(WorldDrawing, StaticGeometryFollowsChangesToItsLook) {
    MeshRenderer& wall = unlit(add(wallMesh(4, Color::white()), {0, 0, 2}));
    wall.setStatic(true);
    const Color before = averageColor(frame(), kWidth / 2 - 2, kHeight / 2 - 2, 4, 4);
    wall.material().setColor(kRed);
    const Color after = averageColor(frame(), kWidth / 2 - 2, kHeight / 2 - 2, 4, 4);
    EXPECT_NEAR(before.g, 1, 0.02);
    EXPECT_LT(colorDistance(after, kRed), 0.02f);
    EXPECT_EQ(renderer->staticRebuilds(), 2u);
}

TEST_F(WorldDrawing, AnEditedMeshIsUploadedAgainWhenMarkedChanged) {
    auto mesh = wallMesh(4, Color::white());
    unlit(add(mesh, {0, 0, 2}));
    frame();
    mesh->colors.assign(mesh->vertices.size(), kGreen);
    mesh->changed();
    EXPECT_LT(colorDistance(averageColor(frame(), kWidth / 2 - 2, kHeight / 2 - 2, 4, 4), kGreen),
              0.02f);
}

TEST_F(WorldDrawing, HiddenAndDisabledRenderersAreNotDrawn) {
    MeshRenderer& a = unlit(add(wallMesh(4, kRed), {0, 0, 2}));
    a.setEnabled(false);
    MeshRenderer& b = unlit(add(wallMesh(4, kGreen), {0, 0, 2.5f}));
    b.sceneObject().setActive(false);
    const Color c = averageColor(frame(), kWidth / 2 - 2, kHeight / 2 - 2, 4, 4);
    EXPECT_TRUE(looksLikeSky(c) || colorDistance(c, camera->horizon) < 0.2f);
}

}  // namespace
}  // namespace lapline::test
