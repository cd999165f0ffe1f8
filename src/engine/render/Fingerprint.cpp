/*
 * Turns floats, pointers and a renderer's look into 64-bit words and hashes them one after
 * another, so their order counts. Pointers go in as addresses, so fingerprints compare only within
 * one run.
 */
#include "engine/render/Fingerprint.h"

#include <cstdint>

#include "engine/core/BitCast.h"
#include "engine/render/Mat4.h"
#include "engine/render/Renderer.h"

namespace lapline {

// Hashes the bits, not the value: 0 and -0 give different fingerprints.
void Fingerprint::add(float value) {
    add(std::uint64_t{bitCast<std::uint32_t>(value)});
}

void Fingerprint::add(const void* pointer) {
    add(std::uint64_t{reinterpret_cast<std::uintptr_t>(pointer)});
}

// The renderer must have a mesh, as its revision is read through the pointer; the texture may be
// null.
void Fingerprint::addLook(const MeshRenderer& r, const Mat4& model) {
    const Material& m = r.material();
    add(&r);
    add(r.mesh().get());
    add(r.mesh()->revision);
    add(m.mainTexture().get());
    const Color c = m.color();
    const Vec2 o = m.textureOffset(Material::kMainTexture);
    for (float f : {c.r, c.g, c.b, c.a, o.x, o.y})
        add(f);
    // Packed into separate bits: unlit, transparent and double-sided together give 1 + 16 + 32 =
    // 49.
    add(std::uint64_t{static_cast<std::uint64_t>(m.shading()) | (m.transparent() ? 16u : 0u) |
                      (m.doubleSided() ? 32u : 0u)});
    for (float f : model.m)
        add(f);
}

}  // namespace lapline
