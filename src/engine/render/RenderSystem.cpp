#include "engine/render/RenderSystem.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/render/Font.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Painter2D.h"
#include "engine/render/Shaders.h"
#include "engine/render/WorldPass.h"

namespace lapline {

namespace {

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<GraphicsContext> context)
    : context_(std::move(context)) {
    context_->makeCurrent();
    GLint maxSize = 0, maxRenderbuffer = 0;
    GLint viewport[2] = {};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    maxRenderSize_ = std::min({maxSize, maxRenderbuffer, viewport[0], viewport[1]});
    resources_ = std::make_unique<GpuResources>();
    fonts_ = std::make_unique<FontLibrary>();
    screenShader_ = std::make_unique<shaders::Screen>(shaders::makeScreen());
    worldPass_ = std::make_unique<WorldPass>(*resources_);
    painter_ = std::make_unique<Painter2D>(*resources_, *fonts_, *screenShader_);
}

RenderSystem::~RenderSystem() {
    // GL objects go while their context is current; the context goes last.
    context_->makeCurrent();
    painter_.reset();
    worldPass_.reset();
    screenShader_.reset();
    fonts_.reset();
    resources_.reset();
}

void RenderSystem::draw(World& world) {
    presented_ = false;
    if (!enabled_)
        return;
    const auto start = std::chrono::steady_clock::now();
    context_->makeCurrent();
    SceneSnapshot scene;
    worldPass_->prepare(world, scene);
    const PixelSize size = context_->size();
    painter_->begin(size);
    for (const Overlay& overlay : overlays_)
        overlay(world, *painter_);
    if (skipUnchanged_) {
        painter_->uploadGlyphs();
        const std::uint64_t shown = worldPass_->fingerprint(scene) ^ painter_->fingerprint();
        // Now and then the same picture again, should something that shows escape the
        // fingerprint.
        if (shown == lastShown_ && skipped_ < kMaxSkipped) {
            ++skipped_;
            return;
        }
        lastShown_ = shown;
        skipped_ = 0;
    }
    stats_ = {};
    stats_.prepareMs = msSince(start);

    const auto submit = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    glViewport(0, 0, size.width, size.height);
    const PassStats pass = worldPass_->draw(scene, {size, 0, 0, size});
    stats_.drawCalls = pass.drawCalls;
    stats_.triangles = pass.triangles;
    stats_.itemsDrawn = pass.itemsDrawn;
    stats_.itemsCulled = pass.itemsCulled;
    stats_.drawCalls += painter_->flush();
    stats_.submitMs = msSince(submit);

    context_->present();
    presented_ = true;
    if (++frames_ % 600 == 0)
        resources_->collectGarbage();
}

Texture RenderSystem::readFrame() {
    context_->makeCurrent();
    const PixelSize size = context_->size();
    Texture image(size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    return image;
}

void RenderSystem::finish() {
    context_->makeCurrent();
    glFinish();
}

size_t RenderSystem::cachedLayouts() const {
    return painter_->cachedLayouts();
}

std::uint64_t RenderSystem::layoutsMade() const {
    return painter_->layoutsMade();
}

std::uint64_t RenderSystem::staticRebuilds() const {
    return worldPass_->staticBatches().rebuilds();
}

}  // namespace lapline
