/*
 * Turns a scene graph into a rendered picture in two steps. Preparing walks the object tree into a
 * snapshot of renderers, camera and light, and hands the still items to static_ for merging.
 * Drawing culls that snapshot for one region and issues the GL calls: opaque groups, opaque
 * batches, sky, then transparent batches and groups. Both draw and fingerprint read static_
 * besides the snapshot, so they belong to the snapshot prepared last. The snapshot holds plain
 * pointers to components, which must stay alive until it has been drawn.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <tuple>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/BeforeDraw.h"
#include "engine/render/Camera.h"
#include "engine/render/Fingerprint.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sun.h"

namespace lapline {

namespace {

// The dome and the sun's disc share this layout, so one program draws both. The sun value is 0 all
// over the dome; in the disc it runs from 1 inside to 0 at the rim.
struct SkyVertex {
    float direction[3];
    float sun;
};

Vec3 rgb(Color c, float scale = 1) {
    return {c.r * scale, c.g * scale, c.b * scale};
}

void uniform(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// Walks the tree depth first, carrying each parent's world matrix down to its children. A camera
// on an object named "Main Camera" goes straight into the snapshot; firstCamera is the fallback
// that prepare uses when there is none.
struct Gatherer {
    SceneSnapshot& out;
    const Camera* firstCamera = nullptr;
    const Sun* sun = nullptr;

    void visit(const SceneObject& object, const Mat4& parent) {
        // Returning here skips the children too, so one inactive object hides its whole subtree.
        if (!object.activeSelf() || !object.alive())
            return;
        const Transform& t = object.transform();
        // The parent stands on the left: a point goes through the object's own scale, rotation and
        // position first, then through its ancestors'.
        const Mat4 model = parent * Mat4::trs(t.localPosition(), t.localRotation(), t.localScale());
        for (const auto& c : object.components()) {
            if (!c->alive() || !c->enabled())
                continue;
            if (const auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                const auto& mesh = r->mesh();
                if (!mesh || mesh->triangles.empty())
                    continue;
                // Only moving items need world bounds here, since still ones are culled later by
                // the bounds of their batch.
                if (r->isStatic())
                    out.still.push_back({r, model});
                else
                    out.moving.push_back({r, model, model.transformBounds(r->localBounds())});
            } else if (const auto* cam = dynamic_cast<const Camera*>(c.get())) {
                if (!firstCamera)
                    firstCamera = cam;
                if (object.name() == "Main Camera" && !out.camera)
                    out.camera = cam;
            } else if (const auto* s = dynamic_cast<const Sun*>(c.get())) {
                if (!sun)
                    sun = s;
            }
        }
        for (const Transform* child : t.children())
            visit(child->sceneObject(), model);
    }
};

}  // namespace

// Needs a current GL context, because the programs, arrays and buffers are made here. The dome is
// uploaded once; the sun's buffer stays empty until the sky is drawn.
WorldPass::WorldPass(GpuResources& resources)
    : resources_(resources),
      plain_(shaders::makeWorld(false)),
      textured_(shaders::makeWorld(true)),
      sky_(shaders::makeSky()),
      domeArray_(gl::makeVertexArray()),
      sunArray_(gl::makeVertexArray()),
      dome_(gl::makeBuffer()),
      sun_(gl::makeBuffer()),
      instances_(gl::makeBuffer()) {
    // Rings of directions, close together near the horizon where the sky changes most.
    constexpr float kElevations[] = {-90, -40, -20, -10, -5, -2.5f, -1.2f, -0.5f, 0,
                                     3,   7,   12,  20,  32, 48,    68,    90};
    constexpr int kAround = 32;
    // The last column is the first again, to the bit: the dome has no seam, so it covers
    // every pixel that nothing else does and the frame need not be cleared to a colour.
    auto direction = [](float elevation, int k) {
        const float e = elevation * kDegToRad;
        const float a = 2 * 3.14159265f * static_cast<float>(k % kAround) / kAround;
        return SkyVertex{{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)}, 0};
    };
    std::vector<SkyVertex> dome;
    // The 17 elevations bound 16 rings of 32 quads, each of two triangles: 16 * 32 * 6 = 3072
    // vertices.
    for (size_t r = 0; r + 1 < std::size(kElevations); ++r) {
        for (int k = 0; k < kAround; ++k) {
            const SkyVertex a = direction(kElevations[r], k), b = direction(kElevations[r], k + 1);
            const SkyVertex c = direction(kElevations[r + 1], k),
                            d = direction(kElevations[r + 1], k + 1);
            dome.insert(dome.end(), {a, b, d, a, d, c});
        }
    }
    domeVertices_ = static_cast<GLsizei>(dome.size());
    // A vertex array records the buffer that is bound when glVertexAttribPointer runs, so the
    // layout can be set before either buffer holds data.
    for (auto [array, buffer] :
         {std::pair{domeArray_.get(), dome_.get()}, std::pair{sunArray_.get(), sun_.get()}}) {
        glBindVertexArray(array);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, sizeof(SkyVertex),
                              reinterpret_cast<const void*>(offsetof(SkyVertex, sun)));
    }
    // The loop leaves the sun's buffer bound, so the dome's must be bound again or the upload
    // would land in the wrong one.
    glBindBuffer(GL_ARRAY_BUFFER, dome_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.size() * sizeof(SkyVertex)),
                 dome.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
}

void WorldPass::prepare(World& world, SceneSnapshot& out) {
    // A second prepare within the same frame gathers the scene again but does not repeat the
    // hooks. They run before the walk so that the snapshot sees what they change.
    if (world.time().frameCount != preparedFrame_) {
        preparedFrame_ = world.time().frameCount;
        bringLooksUpToDate(world);
    }
    out.moving.clear();
    out.still.clear();
    out.camera = nullptr;
    Gatherer g{out};
    // Roots that are not persistent are walked first, so they win when several cameras or suns
    // compete for first place.
    for (bool persistent : {false, true}) {
        for (const SceneObject* root : world.rootObjects(persistent))
            g.visit(*root, Mat4::identity());
    }
    if (!out.camera)
        out.camera = g.firstCamera;
    if (out.camera) {
        out.eye = out.camera->transform().position();
        out.eyeRotation = out.camera->transform().rotation();
    }
    // The sun's forward is the way its light travels, so the minus gives the direction toward it.
    // Intensity is folded into the sun's colour only, not into the sky and ground light. A fresh
    // snapshot of a scene without a sun keeps the defaults of the struct.
    if (g.sun) {
        out.toSun = -g.sun->transform().forward();
        out.sunColor = {g.sun->color.r * g.sun->intensity, g.sun->color.g * g.sun->intensity,
                        g.sun->color.b * g.sun->intensity, 1};
        out.skyLight = g.sun->skyLight;
        out.groundLight = g.sun->groundLight;
    }
    // This comes after the walk because it needs the complete list. Draw takes its batches from
    // static_ and never looks at out.still.
    static_.update(out.still);
}

std::uint64_t WorldPass::fingerprint(const SceneSnapshot& scene) const {
    Fingerprint f;
    f.add(scene.camera);
    if (const Camera* c = scene.camera) {
        // The camera pointer says nothing about a changed setting, so the fields that drawing
        // reads go in by value. A new camera field that affects the picture must be added here as
        // well, or a change to it would go unnoticed.
        for (float v :
             {c->fieldOfView, c->nearClip, c->farClip, c->fogStart, c->fogEnd, c->groundHeight})
            f.add(v);
        for (const Color& k : {c->background, c->horizon, c->groundColor})
            for (float v : {k.r, k.g, k.b, k.a})
                f.add(v);
        f.add(std::uint64_t{c->drawSky});
    }
    for (float v :
         {scene.eye.x, scene.eye.y, scene.eye.z, scene.eyeRotation.x, scene.eyeRotation.y,
          scene.eyeRotation.z, scene.eyeRotation.w, scene.toSun.x, scene.toSun.y, scene.toSun.z})
        f.add(v);
    for (const Color& k : {scene.sunColor, scene.skyLight, scene.groundLight})
        for (float v : {k.r, k.g, k.b, k.a})
            f.add(v);
    for (const SceneSnapshot::Item& item : scene.moving)
        f.addLook(*item.renderer, item.model);
    f.add(std::uint64_t{scene.moving.size()});
    f.add(static_.signature());
    return f.value();
}

PassStats WorldPass::draw(const SceneSnapshot& scene, const ViewRegion& region) {
    PassStats stats;
    const Camera* camera = scene.camera;
    const Color clear =
        camera ? (camera->drawSky ? camera->horizon : camera->background) : Color{0, 0, 0, 1};
    // glClear obeys the depth mask, so depth writes must be on before the depth buffer can be
    // cleared.
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    // The sky's dome is drawn wherever nothing else is: clearing the colour first would fill
    // every pixel once more for nothing.
    const bool skyFills = camera && camera->drawSky;
    glClear((skyFills ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT);
    // Without a camera the region has just been cleared to black, and the stats stay at zero.
    if (!camera)
        return stats;

    // The projection of the whole picture, narrowed to this tile.
    const float aspect =
        static_cast<float>(region.full.width) / static_cast<float>(region.full.height);
    const Mat4 projection =
        Mat4::perspective(camera->fieldOfView, aspect, camera->nearClip, camera->farClip);
    Mat4 tile;
    const float tw = static_cast<float>(region.tile.width),
                th = static_cast<float>(region.tile.height);
    // Scales and shifts clip space so that the tile's edges land on -1 and 1. With a full width of
    // 4000 and a tile of 1000 starting at x = 1000, the scale is 4 and the shift (4000 - 2000 -
    // 1000) / 1000 = 1: the tile's left edge, at -0.5 in the full picture, goes to -0.5 * 4 + 1 =
    // -1, and its right edge, at 0, goes to 1. For a tile as large as the picture they are 1 and
    // 0.
    tile(0, 0) = static_cast<float>(region.full.width) / tw;
    tile(0, 3) =
        (static_cast<float>(region.full.width) - 2.0f * static_cast<float>(region.x) - tw) / tw;
    tile(1, 1) = static_cast<float>(region.full.height) / th;
    tile(1, 3) =
        (static_cast<float>(region.full.height) - 2.0f * static_cast<float>(region.y) - th) / th;
    const Mat4 viewProjection = tile * projection * Mat4::view(scene.eye, scene.eyeRotation);
    // Built from the narrowed matrix, so culling and its counts are for this tile, not for the
    // whole picture.
    const Frustum frustum(viewProjection);

    // Moving renderers: culled, then runs of the same mesh and look become one instanced draw.
    std::vector<const SceneSnapshot::Item*> visible;
    visible.reserve(scene.moving.size());
    for (const auto& item : scene.moving) {
        if (frustum.intersects(item.bounds))
            visible.push_back(&item);
        else
            ++stats.itemsCulled;
    }
    // What must be equal for renderers to share a draw call. Colour and texture offset are missing
    // on purpose: they travel in each Instance, so five cones of one mesh and texture in five
    // colours still make one group.
    auto key = [](const MeshRenderer* r) {
        const Material& m = r->material();
        return std::make_tuple(m.transparent(), m.mainTexture().get(), r->mesh().get(), m.shading(),
                               m.doubleSided());
    };
    // Equal keys must end up next to each other, because the loop below only compares an item with
    // the last group. Keeping the gathered order among equals keeps their drawing order steady.
    std::stable_sort(visible.begin(), visible.end(), [&](const auto* a, const auto* b) {
        return key(a->renderer) < key(b->renderer);
    });
    instanceData_.clear();
    std::vector<Group> groups;
    for (const auto* item : visible) {
        const Material& m = item->renderer->material();
        // A group's first is the index its first instance is about to take in instanceData_, so
        // the group must be added before the instance is pushed.
        if (groups.empty() || key(groups.back().renderer) != key(item->renderer))
            groups.push_back(
                {item->renderer, resources_.texture(m.mainTexture()), instanceData_.size(), 0});
        Instance inst;
        std::memcpy(inst.model, item->model.m.data(), sizeof inst.model);
        const Color c = m.color();
        inst.tint[0] = c.r;
        inst.tint[1] = c.g;
        inst.tint[2] = c.b;
        inst.tint[3] = c.a;
        const Vec2 offset = m.textureOffset(Material::kMainTexture);
        inst.uvOffset[0] = offset.x;
        inst.uvOffset[1] = offset.y;
        instanceData_.push_back(inst);
        ++groups.back().count;
        ++stats.itemsDrawn;
    }

    // Uniform values belong to a program and glUniform writes to the one in use, so both programs
    // are filled here and later switches need to set only lit.
    for (const shaders::World* program : {&plain_, &textured_}) {
        glUseProgram(program->program.get());
        glUniformMatrix4fv(program->viewProjection, 1, GL_FALSE, viewProjection.m.data());
        uniform(program->cameraPosition, scene.eye);
        uniform(program->sunDirection, scene.toSun);
        uniform(program->sunColor, rgb(scene.sunColor));
        uniform(program->skyLight, rgb(scene.skyLight));
        uniform(program->groundLight, rgb(scene.groundLight));
        uniform(program->fogColor, rgb(camera->drawSky ? camera->horizon : camera->background));
        // A fog end at or before its start means no fog: the start moves out to 1e9 and the factor
        // becomes 0, which also avoids dividing by zero. A start of 30 and an end of 130 pass 30
        // and 0.01.
        const bool fog = camera->fogEnd > camera->fogStart;
        glUniform2f(program->fog, fog ? camera->fogStart : 1e9f,
                    fog ? 1.0f / (camera->fogEnd - camera->fogStart) : 0.0f);
        glUniform1i(program->texture, 0);
    }
    // The loop above changed the program behind the back of use(), so its memory of the current
    // one is dropped.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // front faces wind clockwise as seen, as in the level files
    glDisable(GL_BLEND);

    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
                 instanceData_.data(), GL_STREAM_DRAW);
    drawGroups(groups, false, stats);

    // Static batches, nearest first so that the depth test spares the far ones' pixels.
    std::vector<const StaticBatches::Batch*> batches;
    for (const auto& b : static_.batches()) {
        if (frustum.intersects(b.bounds))
            batches.push_back(&b);
    }
    // Distance is taken to the centre of each box and left squared, which gives the same order
    // without a square root.
    std::sort(batches.begin(), batches.end(), [&](const auto* a, const auto* b) {
        return (a->bounds.center() - scene.eye).lengthSquared() <
               (b->bounds.center() - scene.eye).lengthSquared();
    });
    // drawGroups leaves culling as its last group wanted it, so it is set again for the batches.
    glEnable(GL_CULL_FACE);
    drawBatches(batches, false, stats);

    drawSky(scene, viewProjection, stats);

    // Transparent: blended, depth-tested but not written, drawn last.
    current_ = nullptr;
    glEnable(GL_BLEND);
    // Colour is mixed by the source's alpha, while the factors zero and one leave the
    // framebuffer's own alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    // Pulls transparent surfaces slightly toward the eye in depth, so one lying flat on an opaque
    // face passes the depth test instead of flickering against it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    drawBatches(batches, true, stats);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
    drawGroups(groups, true, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    return stats;
}

// Called twice with the same groups, once for each value of transparent, and skips those of the
// other kind. The instance buffer must already hold the data that the groups index.
void WorldPass::drawGroups(const std::vector<Group>& groups, bool transparent, PassStats& stats) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (const Group& g : groups) {
        const Material& m = g.renderer->material();
        if (m.transparent() != transparent)
            continue;
        const GpuMesh& mesh = resources_.mesh(g.renderer->mesh());
        glBindVertexArray(mesh.geometry.vertexArray.get());
        // glVertexAttribPointer captures whatever buffer is bound at the time, so the instance
        // buffer is bound after the mesh lookup and just before the pointers are set.
        glBindBuffer(GL_ARRAY_BUFFER, instances_.get());
        // The run's start goes into the attribute offsets, since the draw call itself always
        // begins at instance 0. An Instance is 22 floats, 88 bytes: for first = 5 the base is 440,
        // the third model column lies at 472 and the tint at 504. Groups may share a mesh's vertex
        // array, so the pointers are set again for each.
        const size_t base = g.first * sizeof(Instance);
        for (GLuint k = 0; k < 4; ++k) {
            glEnableVertexAttribArray(shaders::kModel + k);
            glVertexAttribPointer(
                shaders::kModel + k, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<const void*>(base + offsetof(Instance, model) + k * 16));
        }
        glEnableVertexAttribArray(shaders::kTint);
        glVertexAttribPointer(shaders::kTint, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, tint)));
        glEnableVertexAttribArray(shaders::kUvOffset);
        glVertexAttribPointer(shaders::kUvOffset, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, uvOffset)));
        if (m.doubleSided())
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        use(m.mainTexture() != nullptr, m.shading());
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.geometry.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(g.count));
        ++stats.drawCalls;
        stats.triangles += mesh.geometry.indexCount / 3 * static_cast<int>(g.count);
    }
}

void WorldPass::drawBatches(const std::vector<const StaticBatches::Batch*>& batches,
                            bool transparent, PassStats& stats) {
    // Merged vertices are in world space already: the instance slots hold one constant.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const auto* b : batches) {
        if (b->transparent != transparent)
            continue;
        // A constant attribute value applies where the bound vertex array has that attribute's
        // array disabled. These values are context state, not part of the vertex array, so setting
        // them before the bind works.
        for (GLuint k = 0; k < 4; ++k)
            glVertexAttrib4fv(shaders::kModel + k, kIdentity + 4 * k);
        glVertexAttrib4f(shaders::kTint, 1, 1, 1, 1);
        glVertexAttrib2f(shaders::kUvOffset, b->uvOffset.x, b->uvOffset.y);
        use(b->texture != nullptr, b->shading);
        glBindTexture(GL_TEXTURE_2D, resources_.texture(b->texture));
        glBindVertexArray(b->geometry.vertexArray.get());
        glDrawElements(GL_TRIANGLES, b->geometry.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += b->geometry.indexCount / 3;
    }
}

// Switches program only when it differs from current_, so code that calls glUseProgram elsewhere
// must reset current_ to null. The lit flag is written every time, because neighbouring draws may
// share a program but not a shading.
void WorldPass::use(bool textured, Material::Shading shading) {
    const shaders::World* wanted = textured ? &textured_ : &plain_;
    if (current_ != wanted) {
        glUseProgram(wanted->program.get());
        current_ = wanted;
    }
    glUniform1f(wanted->lit, shading == Material::Shading::Lit ? 1.0f : 0.0f);
}

void WorldPass::drawSky(const SceneSnapshot& scene, const Mat4& viewProjection, PassStats& stats) {
    const Camera& camera = *scene.camera;
    if (!camera.drawSky)
        return;
    glUseProgram(sky_.program.get());
    glUniformMatrix4fv(sky_.viewProjection, 1, GL_FALSE, viewProjection.m.data());
    // Halfway between the clip planes: 0.5 and 1000 give 500.25.
    glUniform1f(sky_.radius, (camera.nearClip + camera.farClip) * 0.5f);
    uniform(sky_.cameraPosition, scene.eye);
    uniform(sky_.zenith, rgb(camera.background));
    uniform(sky_.horizon, rgb(camera.horizon));
    uniform(sky_.sunDirection, scene.toSun);
    uniform(sky_.sunColor, rgb(scene.sunColor));
    // The ground lit as an upward face is lit by the world's shader.
    const Color g = camera.groundColor;
    // The cosine between an upward normal and the sun, held at 0 once the sun is below the horizon
    // so that it cannot darken the ground.
    const float sunUp = std::max(scene.toSun.normalized().y, 0.0f);
    glUniform4f(sky_.ground, g.r * (scene.skyLight.r + scene.sunColor.r * sunUp),
                g.g * (scene.skyLight.g + scene.sunColor.g * sunUp),
                g.b * (scene.skyLight.b + scene.sunColor.b * sunUp), g.a);
    glUniform1f(sky_.groundHeight, camera.groundHeight);
    const bool fog = camera.fogEnd > camera.fogStart;
    glUniform2f(sky_.fog, fog ? camera.fogStart : 1e9f,
                fog ? 1.0f / (camera.fogEnd - camera.fogStart) : 0.0f);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(domeArray_.get());
    glDrawArrays(GL_TRIANGLES, 0, domeVertices_);
    // The sun's disc, bright within, fading into the sky at its rim.
    const Vec3 toSun = scene.toSun.normalized();
    // u and v span the plane across the sun's direction. Near the vertical the cross product with
    // up shrinks toward zero and could not be normalized reliably, so right takes its place.
    const Vec3 u =
        cross(toSun, std::fabs(toSun.y) < 0.9f ? Vec3::up() : Vec3::right()).normalized();
    const Vec3 v = cross(toSun, u);
    std::vector<SkyVertex> disc;
    constexpr int kSides = 16;
    // Gives a point the stated angle away from the sun's centre: at distance 1 the offset is the
    // tangent, about 0.0157 for 0.9 degrees.
    auto at = [&](float degrees, int k, float sun) {
        const float a = 2 * 3.14159265f * static_cast<float>(k) / kSides;
        const float r = std::tan(degrees * kDegToRad);
        const Vec3 d = toSun + (u * std::cos(a) + v * std::sin(a)) * r;
        return SkyVertex{{d.x, d.y, d.z}, sun};
    };
    // Each side adds one inner triangle and two for the fading ring, so 16 sides give 144 vertices
    // or 48 triangles.
    for (int k = 0; k < kSides; ++k) {
        const SkyVertex centre{{toSun.x, toSun.y, toSun.z}, 1};
        const SkyVertex i0 = at(0.9f, k, 1), i1 = at(0.9f, k + 1, 1);
        const SkyVertex o0 = at(1.4f, k, 0), o1 = at(1.4f, k + 1, 0);
        disc.insert(disc.end(), {centre, i0, i1, i0, o0, o1, i0, o1, i1});
    }
    glBindVertexArray(sunArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, sun_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(disc.size() * sizeof(SkyVertex)),
                 disc.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(disc.size()));
    glDepthMask(GL_TRUE);
    // The sky's program is now in use, so the next use() has to bind its own again.
    current_ = nullptr;
    stats.drawCalls += 2;
    stats.triangles += (domeVertices_ + static_cast<GLsizei>(disc.size())) / 3;
}

}  // namespace lapline
