/*
 * Merges placed meshes into a few world-space vertex buffers. An update fingerprints the items and
 * stops there if nothing changed; otherwise the rebuild moves each mesh's triangles into world
 * space, cuts the long ones, bakes in normals and tint, sorts the pieces into groups by look and
 * ground cell, and uploads one batch per group. Grouping comes after cutting, so the pieces of one
 * large triangle can fall into different cells.
 */
#include "engine/render/StaticBatches.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Fingerprint.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Renderer.h"

namespace lapline {

namespace {

// What the triangles of one batch have in common. The tint is absent because it is baked into the
// vertex colours, so items of different colours can share a batch; the texture offset is present
// because it is kept once per batch.
struct Key {
    const Texture* texture;
    Material::Shading shading;
    bool transparent;
    float u, v;
    int cellX, cellZ;
    auto tie() const { return std::tie(texture, shading, transparent, u, v, cellX, cellZ); }
    bool operator<(const Key& o) const { return tie() < o.tie(); }
};

// One batch while it is being gathered. It shares ownership of the texture, so the raw pointer in
// its Key stays valid.
struct Building {
    std::shared_ptr<const Texture> texture;
    std::vector<GpuVertex> vertices;
    Bounds bounds;
    bool empty = true;
};

// Light and haze are worked out at the corners: a long triangle is cut at the middle of its
// longest edge until no edge is longer than this, so the haze follows the distance.
constexpr float kMaxEdge = 50;

// Starts as a copy of a, so the new corner keeps a's normal, which suits flat faces; position,
// colour and uv are averaged.
GpuVertex midpoint(const GpuVertex& a, const GpuVertex& b) {
    GpuVertex m = a;
    for (int k = 0; k < 3; ++k)
        m.position[k] = (a.position[k] + b.position[k]) * 0.5f;
    // Adding 1 rounds halves up: 10 and 13 give 24 / 2 = 12. The sum is an int, so two bytes
    // cannot overflow it.
    for (int k = 0; k < 4; ++k)
        m.color[k] = static_cast<std::uint8_t>((a.color[k] + b.color[k] + 1) / 2);
    for (int k = 0; k < 2; ++k)
        m.uv[k] = (a.uv[k] + b.uv[k]) * 0.5f;
    return m;
}

float length2(const GpuVertex& a, const GpuVertex& b) {
    const float x = a.position[0] - b.position[0], y = a.position[1] - b.position[1],
                z = a.position[2] - b.position[2];
    return x * x + y * y + z * z;
}

// Appends the triangle, cut as needed, keeping its winding.
void appendCut(std::vector<GpuVertex>& out, const GpuVertex& a, const GpuVertex& b,
               const GpuVertex& c, int depth = 0) {
    const float ab = length2(a, b), bc = length2(b, c), ca = length2(c, a);
    const float longest = std::max({ab, bc, ca});
    // Lengths are squared, so the limit is 50 * 50 = 2500. An edge of 120 becomes 60, then 30.
    // Short of the depth limit, whether an edge is cut depends on its own length alone, so two
    // triangles sharing it get the same new corners and no gap opens. Depth 16 bounds one triangle
    // to 65536 pieces.
    if (longest <= kMaxEdge * kMaxEdge || depth >= 16) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (longest == ab) {
        const GpuVertex m = midpoint(a, b);
        appendCut(out, a, m, c, depth + 1);
        appendCut(out, m, b, c, depth + 1);
    } else if (longest == bc) {
        const GpuVertex m = midpoint(b, c);
        appendCut(out, a, b, m, depth + 1);
        appendCut(out, a, m, c, depth + 1);
    } else {
        const GpuVertex m = midpoint(c, a);
        appendCut(out, a, b, m, depth + 1);
        appendCut(out, m, b, c, depth + 1);
    }
}

}  // namespace

std::uint64_t StaticBatches::signatureOf(const std::vector<Item>& items) {
    Fingerprint f;
    for (const Item& item : items)
        f.addLook(*item.renderer, item.model);
    f.add(std::uint64_t{items.size()});
    return f.value();
}

bool StaticBatches::update(const std::vector<Item>& items) {
    const std::uint64_t s = signatureOf(items);
    // The flag makes the first call build whatever its signature is, since signature_ starts at 0
    // without standing for any items.
    if (built_ && s == signature_)
        return false;
    signature_ = s;
    built_ = true;
    rebuild(items);
    ++rebuilds_;
    return true;
}

// Every item must have a renderer with a mesh, since both are dereferenced.
void StaticBatches::rebuild(const std::vector<Item>& items) {
    std::map<Key, Building> groups;
    for (const Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        const Mesh& mesh = *r.mesh();
        const Material& m = r.material();
        const Color tint = m.color();
        const Vec2 offset = m.textureOffset(Material::kMainTexture);
        // Corners into world space; facings by the inverse transpose, so scaling keeps them true.
        const Mat4 inverse = item.model.inverse();
        std::vector<GpuVertex> corners;
        {
            const std::vector<GpuVertex> whole = gpuVertices(mesh);
            corners.reserve(whole.size());
            // Takes whole triples only, so an empty mesh adds nothing.
            for (size_t t = 0; t + 2 < whole.size(); t += 3) {
                // Cut in world space: the placement may stretch the mesh.
                GpuVertex tri[3] = {whole[t], whole[t + 1], whole[t + 2]};
                for (GpuVertex& v : tri) {
                    const Vec3 p =
                        item.model.transformPoint({v.position[0], v.position[1], v.position[2]});
                    v.position[0] = p.x;
                    v.position[1] = p.y;
                    v.position[2] = p.z;
                }
                appendCut(corners, tri[0], tri[1], tri[2]);
            }
        }
        for (GpuVertex& v : corners) {
            // A stored 127 stands for 1. Reading the inverse with row and column swapped applies
            // its transpose: a scale of 2 along x halves n.x.
            const Vec3 n{v.normal[0] / 127.0f, v.normal[1] / 127.0f, v.normal[2] / 127.0f};
            setNormal(v, {inverse(0, 0) * n.x + inverse(1, 0) * n.y + inverse(2, 0) * n.z,
                          inverse(0, 1) * n.x + inverse(1, 1) * n.y + inverse(2, 1) * n.z,
                          inverse(0, 2) * n.x + inverse(1, 2) * n.y + inverse(2, 2) * n.z});
            const float channels[4] = {tint.r, tint.g, tint.b, tint.a};
            for (int k = 0; k < 4; ++k)
                v.color[k] = toByte(v.color[k] / 255.0f * channels[k]);
        }
        // A mirrored placement turns the faces over; so does asking for both sides.
        const Vec3 x = item.model.transformDirection(Vec3::right());
        const Vec3 y = item.model.transformDirection(Vec3::up());
        const Vec3 z = item.model.transformDirection(Vec3::forward());
        // One flipped axis makes this triple product negative; two flipped axes cancel out.
        const bool mirrored = dot(cross(x, y), z) < 0;
        for (size_t t = 0; t + 2 < corners.size(); t += 3) {
            const GpuVertex& a = corners[t];
            const GpuVertex& b = corners[t + 1];
            const GpuVertex& c = corners[t + 2];
            // The centre picks the cell, so a triangle goes whole into one even where it crosses
            // the border, and a batch's bounds can reach past its cell. Rounding down keeps cells
            // equal around zero: a centre at -30 gives -1, where a plain cast would give 0.
            const float cx = (a.position[0] + b.position[0] + c.position[0]) / 3;
            const float cz = (a.position[2] + b.position[2] + c.position[2]) / 3;
            const Key key{m.mainTexture().get(),
                          m.shading(),
                          m.transparent(),
                          offset.x,
                          offset.y,
                          static_cast<int>(std::floor(cx / kCellSize)),
                          static_cast<int>(std::floor(cz / kCellSize))};
            Building& g = groups[key];
            g.texture = m.mainTexture();
            for (const GpuVertex* v : {&a, &b, &c}) {
                const Vec3 p{v->position[0], v->position[1], v->position[2]};
                // The first corner starts the box at itself, so the box does not also cover
                // whatever a new Bounds holds.
                if (g.empty) {
                    g.bounds = {p, p};
                    g.empty = false;
                }
                g.bounds.encapsulate(p);
            }
            if (!mirrored || m.doubleSided())
                g.vertices.insert(g.vertices.end(), {a, b, c});
            // Swapping b and c reverses the winding, which undoes the mirroring. A double-sided
            // face passes both tests and adds six vertices instead of three.
            if (mirrored || m.doubleSided())
                g.vertices.insert(g.vertices.end(), {a, c, b});
        }
    }
    batches_.clear();
    batches_.reserve(groups.size());
    // No group is without vertices, since at least one of the two tests above holds for each
    // triangle. The batches come out in the order of their keys.
    for (auto& [key, g] : groups) {
        Batch b;
        b.geometry.upload(g.vertices);
        b.bounds = g.bounds;
        b.texture = std::move(g.texture);
        b.shading = key.shading;
        b.transparent = key.transparent;
        b.uvOffset = {key.u, key.v};
        batches_.push_back(std::move(b));
    }
}

}  // namespace lapline
