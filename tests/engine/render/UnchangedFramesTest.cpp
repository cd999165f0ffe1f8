/*
 * Drives a fixture world frame by frame and asks the renderer after each one whether it drew. The
 * set-up turns skipping on and gives the window a cube from the scene and a line of overlay text
 * to show. The tests then check which changes end the skipping, how long a still picture goes
 * undrawn, and that nothing is skipped once the setting is off.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Painter2D.h"
#include "engine/render/TextStyle.h"

namespace lapline::test {
namespace {

// A window's frames that would show what the last one showed are not drawn again; any change
// that shows is drawn at once.
class UnchangedFrames : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        renderer->setSkipUnchangedFrames(true);
        // The overlay reads label when it is drawn, so a test changes the text just by assigning
        // to the string.
        renderer->addOverlay([this](World&, Painter2D& p) {
            p.text(this, label, {10, 10, 140, 30}, TextStyle{});
        });
        thing = &add(cubeMesh(), {0, 0, 5});
    }
    bool presented() {
        world.runFrame(1.0f / 60);
        return renderer->presented();
    }

    std::string label = "GARAGE";
    MeshRenderer* thing = nullptr;
};

TEST_F(UnchangedFrames, OnlyAChangeThatShowsIsDrawn) {
    EXPECT_TRUE(presented());
    EXPECT_FALSE(presented());
    EXPECT_FALSE(presented());

    // The changes pile up and none is undone. Hiding the cube comes last because a later change to
    // it would no longer show.
    const std::function<void()> changes[] = {
        [&] {
            thing->sceneObject().transform().setPosition({0.5f, 0, 5});
        },
        [&] {
            thing->material().setColor({1, 0, 0, 1});
        },
        [&] {
            thing->material().setTextureOffset(Material::kMainTexture, {0.5f, 0});
        },
        [&] { thing->mesh()->changed(); },
        [&] {
            cameraObject->transform().setPosition({0, 0.1f, 0});
        },
        [&] { camera->fieldOfView = 50; },
        [&] { label = "CHOOSE A LEVEL"; },
        [&] { thing->sceneObject().setActive(false); },
    };
    for (size_t k = 0; k < std::size(changes); ++k) {
        changes[k]();
        EXPECT_TRUE(presented()) << "change " << k;
        EXPECT_FALSE(presented()) << "change " << k;
    }
}

TEST_F(UnchangedFrames, AStillPictureIsDrawnAgainNowAndThenAndWhenAsked) {
    EXPECT_TRUE(presented());
    int drawn = 0;
    // Each round is kMaxSkipped skipped frames and then a drawn one, so three rounds draw three
    // times.
    for (int k = 0; k < 3 * (RenderSystem::kMaxSkipped + 1); ++k)
        drawn += presented();
    EXPECT_EQ(drawn, 3);
    renderer->redraw();
    EXPECT_TRUE(presented());
}

TEST_F(UnchangedFrames, FramesAreAllDrawnUnlessAsked) {
    renderer->setSkipUnchangedFrames(false);
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(presented());
}

}  // namespace
}  // namespace lapline::test
