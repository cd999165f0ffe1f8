#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Texture.h"

namespace lapline {

class Camera;
class FontLibrary;
class GpuResources;
class Painter2D;
class World;
class WorldPass;
namespace shaders {
struct Screen;
}

// Figures of the last frame drawn.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int itemsDrawn = 0;    // moving renderers drawn (static geometry is merged)
    int itemsCulled = 0;   // moving renderers outside the view
    double prepareMs = 0;  // gathering the scene and the before-draw hooks
    double submitMs = 0;   // handing the frame to GL, the screen layer included
};

// The drawing of a world, at step 7 of every frame: the 3D pass from the scene's camera
// (the enabled Camera on the object named "Main Camera", else the first enabled one), then
// the screen layers (the UI) over it, then the frame is shown. It owns the graphics context
// and every GL resource; nothing else calls GL.
class RenderSystem final : public EngineSystem {
public:
    // A screen layer drawn over the 3D pass, in the order added.
    using Overlay = std::function<void(World&, Painter2D&)>;

    // Throws std::runtime_error when the GL implementation cannot run the renderer.
    explicit RenderSystem(std::unique_ptr<GraphicsContext> context);
    ~RenderSystem() override;

    GraphicsContext& context() { return *context_; }
    void addOverlay(Overlay overlay) { overlays_.push_back(std::move(overlay)); }
    // Frames are drawn only while enabled (on by default).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // A window's menu that stands still need not be drawn again: with this on, a frame that
    // would show what the last one showed is not drawn nor presented (at least every
    // kMaxSkipped + 1 frames one is). Off by default: a frame read back must have been drawn.
    void setSkipUnchangedFrames(bool skip) { skipUnchanged_ = skip; }
    static constexpr int kMaxSkipped = 29;
    // The next frame is drawn whatever it shows (the window was uncovered).
    void redraw() { skipped_ = kMaxSkipped; }
    // Whether the last frame was presented (drawn, enabled, not skipped).
    bool presented() const { return presented_; }

    void draw(World& world) override;
    // The frame last drawn as an image (rows bottom-up), read back from the context.
    Texture readFrame();
    // Waits until GL has finished the frame (benchmarks).
    void finish();

    // What `camera` sees, without the screen layers, as a PNG of `size` pixels written to
    // `file` (a temporary beside it, renamed when complete). The picture is drawn in tiles,
    // so it may be larger than GL can draw at once; its encoding runs beside the drawing.
    // Empty on success, else why it failed (nothing is left under the file name then).
    struct CaptureLimits {
        std::size_t bandBytes = 32u << 20;  // two bands in flight bound the memory used
        int tileSide = 0;                   // 0: as large as GL draws
    };
    std::string capturePng(World& world, const Camera& camera, PixelSize size,
                           const std::filesystem::path& file, CaptureLimits limits);
    std::string capturePng(World& world, const Camera& camera, PixelSize size,
                           const std::filesystem::path& file) {
        return capturePng(world, camera, size, file, CaptureLimits{});
    }
    static constexpr int kMaxCaptureSide = 32768;

    const FrameStats& stats() const { return stats_; }
    int maxRenderSize() const { return maxRenderSize_; }
    size_t cachedLayouts() const;
    std::uint64_t layoutsMade() const;
    std::uint64_t staticRebuilds() const;

private:
    std::unique_ptr<GraphicsContext> context_;
    std::unique_ptr<GpuResources> resources_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<shaders::Screen> screenShader_;
    std::unique_ptr<WorldPass> worldPass_;
    std::unique_ptr<Painter2D> painter_;
    std::vector<Overlay> overlays_;
    FrameStats stats_;
    int maxRenderSize_ = 0;
    bool enabled_ = true;
    bool skipUnchanged_ = false;
    bool presented_ = false;
    std::uint64_t lastShown_ = 0;
    int skipped_ = 0;
    std::int64_t frames_ = 0;
};

}  // namespace lapline
