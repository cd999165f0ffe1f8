#include "engine/render/StaticBatches.h"

#include <bit>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/GpuResources.h"
#include "engine/render/Renderer.h"

namespace lapline {

namespace {

void mix(std::uint64_t& h, std::uint64_t v) {
    // FNV-1a over 64-bit words.
    h ^= v;
    h *= 0x100000001b3ull;
}

std::uint64_t bitsOf(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

struct Key {
    const Texture* texture;
    Material::Shading shading;
    bool transparent;
    float u, v;
    int cellX, cellZ;
    auto tie() const { return std::tie(texture, shading, transparent, u, v, cellX, cellZ); }
    bool operator<(const Key& o) const { return tie() < o.tie(); }
};

struct Building {
    std::shared_ptr<const Texture> texture;
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    Bounds bounds;
    bool empty = true;
};

}  // namespace

std::uint64_t StaticBatches::signature(const std::vector<Item>& items) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const Material& m = r.material();
        mix(h, reinterpret_cast<std::uintptr_t>(&r));
        mix(h, reinterpret_cast<std::uintptr_t>(r.mesh().get()));
        mix(h, r.mesh()->revision);
        mix(h, reinterpret_cast<std::uintptr_t>(m.mainTexture().get()));
        const Color c = m.color();
        const Vec2 o = m.textureOffset(Material::kMainTexture);
        for (float f : {c.r, c.g, c.b, c.a, o.x, o.y})
            mix(h, bitsOf(f));
        mix(h, static_cast<std::uint64_t>(m.shading()) | (m.transparent() ? 16u : 0u) |
                   (m.doubleSided() ? 32u : 0u));
        for (float f : item.model.m)
            mix(h, bitsOf(f));
    }
    mix(h, items.size());
    return h;
}

bool StaticBatches::update(const std::vector<Item>& items) {
    const std::uint64_t s = signature(items);
    if (built_ && s == signature_)
        return false;
    signature_ = s;
    built_ = true;
    rebuild(items);
    ++rebuilds_;
    return true;
}

void StaticBatches::rebuild(const std::vector<Item>& items) {
    std::map<Key, Building> groups;
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const Mesh& mesh = *r.mesh();
        const Material& m = r.material();
        const Color tint = m.color();
        const Vec2 offset = m.textureOffset(Material::kMainTexture);
        std::vector<GpuVertex> local = gpuVertices(mesh);
        for (GpuVertex& v : local) {
            const Vec3 p = item.model.transformPoint({v.position[0], v.position[1], v.position[2]});
            v.position[0] = p.x;
            v.position[1] = p.y;
            v.position[2] = p.z;
            const float channels[4] = {tint.r, tint.g, tint.b, tint.a};
            for (int k = 0; k < 4; ++k)
                v.color[k] = toByte(v.color[k] / 255.0f * channels[k]);
        }
        // A mirrored placement turns the faces over; so does asking for both sides.
        const Vec3 x = item.model.transformDirection(Vec3::right());
        const Vec3 y = item.model.transformDirection(Vec3::up());
        const Vec3 z = item.model.transformDirection(Vec3::forward());
        const bool mirrored = dot(cross(x, y), z) < 0;
        const auto& tris = mesh.triangles;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            if (a >= local.size() || b >= local.size() || c >= local.size())
                continue;
            const GpuVertex* corners[3] = {&local[a], &local[b], &local[c]};
            const float cx =
                (corners[0]->position[0] + corners[1]->position[0] + corners[2]->position[0]) / 3;
            const float cz =
                (corners[0]->position[2] + corners[1]->position[2] + corners[2]->position[2]) / 3;
            const Key key{m.mainTexture().get(),
                          m.shading(),
                          m.transparent(),
                          offset.x,
                          offset.y,
                          static_cast<int>(std::floor(cx / kCellSize)),
                          static_cast<int>(std::floor(cz / kCellSize))};
            Building& g = groups[key];
            g.texture = m.mainTexture();
            const auto base = static_cast<std::uint32_t>(g.vertices.size());
            for (const GpuVertex* v : corners) {
                g.vertices.push_back(*v);
                const Vec3 p{v->position[0], v->position[1], v->position[2]};
                if (g.empty) {
                    g.bounds = {p, p};
                    g.empty = false;
                }
                g.bounds.encapsulate(p);
            }
            if (!mirrored || m.doubleSided())
                g.indices.insert(g.indices.end(), {base, base + 1, base + 2});
            if (mirrored || m.doubleSided())
                g.indices.insert(g.indices.end(), {base, base + 2, base + 1});
        }
    }
    batches_.clear();
    batches_.reserve(groups.size());
    for (auto& [key, g] : groups) {
        Batch b;
        b.vertexArray = gl::makeVertexArray();
        b.vertices = gl::makeBuffer();
        b.indices = gl::makeBuffer();
        describeVertices(b.vertexArray.get(), b.vertices.get(), b.indices.get());
        glBindVertexArray(0);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices.get());
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.vertices.size() * sizeof(GpuVertex)),
                     g.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                     g.indices.data(), GL_STATIC_DRAW);
        b.indexCount = static_cast<GLsizei>(g.indices.size());
        b.bounds = g.bounds;
        b.texture = std::move(g.texture);
        b.shading = key.shading;
        b.transparent = key.transparent;
        b.uvOffset = {key.u, key.v};
        batches_.push_back(std::move(b));
    }
}

}  // namespace lapline
