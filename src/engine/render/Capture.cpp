// RenderSystem::capturePng: large pictures drawn in bands and encoded while the next band
// is drawn.
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlObjects.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldPass.h"

namespace lapline {

namespace {

// Hands bands from the drawing thread to the encoding thread, one waiting at most.
class BandQueue {
public:
    struct Band {
        std::vector<std::uint8_t> pixels;  // rows bottom-up, as GL reads them
        int rows = 0;
    };

    // Blocks while a band is still waiting, so at most three are in memory: one being drawn, one
    // waiting, one being encoded. After fail() it returns at once, since nobody may take the
    // waiting band any more.
    void put(Band band) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !waiting_ || failed_; });
        waiting_ = std::move(band);
        changed_.notify_all();
    }
    // Empty once the drawing has finished and nothing waits.
    std::optional<Band> take() {
        std::unique_lock lock(mutex_);
        // A band still waiting is handed out even after close(), so the last one is not lost.
        changed_.wait(lock, [&] { return waiting_ || done_; });
        if (!waiting_)
            return std::nullopt;
        std::optional<Band> band = std::move(waiting_);
        // Moving from an optional leaves it engaged; without the reset, put() would go on seeing a
        // full slot.
        waiting_.reset();
        changed_.notify_all();
        return band;
    }
    void close() {
        std::lock_guard lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }
    // Called when encoding stops early: it wakes a put() that would otherwise wait for a take()
    // that never comes.
    void fail() {
        std::lock_guard lock(mutex_);
        failed_ = true;
        changed_.notify_all();
    }
    bool failed() {
        std::lock_guard lock(mutex_);
        return failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Band> waiting_;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace

// Returns an empty string on success, otherwise the reason for the failure. Each band spans the
// picture's whole width and is drawn in one or more tiles side by side.
std::string RenderSystem::capturePng(World& world, const Camera& camera, PixelSize size,
                                     const std::filesystem::path& file, CaptureLimits limits) {
    if (size.width <= 0 || size.height <= 0 || size.width > kMaxCaptureSide ||
        size.height > kMaxCaptureSide) {
        return "a picture of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
               " pixels is outside 1 ... " + std::to_string(kMaxCaptureSide) + " a side";
    }
    png::Writer writer;
    if (!writer.open(file, size.width, size.height))
        return writer.error();

    context_->makeCurrent();
    SceneSnapshot scene;
    worldPass_->prepare(world, scene);
    scene.camera = &camera;
    scene.eye = camera.transform().position();
    scene.eyeRotation = camera.transform().rotation();

    // A tileSide of zero or less leaves maxRenderSize_ as the only bound.
    const int tileSide =
        limits.tileSide > 0 ? std::min(limits.tileSide, maxRenderSize_) : maxRenderSize_;
    const int tileWidth = std::min(size.width, tileSide);
    // As many rows as fit in bandBytes at four bytes a pixel: 8000 pixels across take 32000 bytes
    // a row, so 64000000 bytes give 2000 rows, if the picture and the tile are that high. At least
    // one row, so that a small limit still gets through the picture.
    const int bandRows =
        std::clamp(static_cast<int>(limits.bandBytes / (static_cast<std::size_t>(size.width) * 4)),
                   1, std::min(size.height, tileSide));
    // One tile's worth of storage, drawn over again for every tile.
    gl::Renderbuffer color = gl::makeRenderbuffer(), depth = gl::makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, tileWidth, bandRows);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tileWidth, bandRows);
    gl::Framebuffer target = gl::makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, target.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
        return "GL cannot draw a picture of " + std::to_string(tileWidth) + "x" +
               std::to_string(bandRows) + " pixels (out of memory?)";
    }

    // The encoding thread uses the queue, the writer and encodeError by reference, so it is joined
    // before they go. encodeError needs no lock: it is read only after the join.
    BandQueue queue;
    std::string encodeError;
    auto encode = [&](const BandQueue::Band& band) {
        // Signed, because the rows are walked backwards: with 3 rows of 2 pixels the stride is 8,
        // and the writer starts at byte 16, then takes 8 and 0.
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(size.width) * 4;
        // GL's rows run bottom-up; the file's top down.
        if (writer.writeRows(band.pixels.data() + (band.rows - 1) * stride, band.rows, -stride))
            return true;
        encodeError = writer.error();
        queue.fail();
        return false;
    };
    std::thread encoder;
    try {
        encoder = std::thread([&] {
            while (auto band = queue.take()) {
                if (!encode(*band))
                    return;
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had (a web page has none): each band is encoded once it is read.
    }

    // Bands from the top of the picture down, the order the file takes its rows.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows are stored a whole picture width apart, so each tile lands in its own columns of the
    // band. For 5000 pixels in tiles of 4096, the second tile has 904 columns and starts at byte
    // 16384.
    glPixelStorei(GL_PACK_ROW_LENGTH, size.width);
    // Height 1000 in bands of 300 gives y = 700, 400, 100 and a last band of 100 rows at y = 0. A
    // failed encode ends the loop early.
    for (int top = size.height; top > 0 && !queue.failed(); top -= bandRows) {
        const int rows = std::min(bandRows, top);
        const int y = top - rows;
        BandQueue::Band band;
        band.rows = rows;
        band.pixels.resize(static_cast<std::size_t>(size.width) * rows * 4);
        for (int x = 0; x < size.width; x += tileWidth) {
            const int columns = std::min(tileWidth, size.width - x);
            // Every tile is drawn at the target's corner; its place in the picture goes to draw()
            // instead.
            glViewport(0, 0, columns, rows);
            worldPass_->draw(scene, {size, x, y, {columns, rows}});
            glReadPixels(0, 0, columns, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                         band.pixels.data() + static_cast<std::size_t>(x) * 4);
        }
        if (encoder.joinable())
            queue.put(std::move(band));
        else
            encode(band);
    }
    // Pack state outlives this call, and a row length left set would spread out later reads.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // Must come before the join, or the encoder would wait in take() for ever.
    queue.close();
    if (encoder.joinable())
        encoder.join();
    glBindFramebuffer(GL_FRAMEBUFFER, context_->framebuffer());
    if (!encodeError.empty())
        return encodeError;
    if (!writer.finish())
        return writer.error();
    return {};
}

}  // namespace lapline
