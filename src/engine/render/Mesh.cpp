/*
 * Grows the box from the first vertex, so the origin does not stretch it.
 */
#include "engine/render/Mesh.h"

namespace lapline {

Bounds Mesh::bounds() const {
    if (vertices.empty())
        return {};
    Bounds b{vertices.front(), vertices.front()};
    for (const Vec3& v : vertices)
        b.encapsulate(v);
    return b;
}

}  // namespace lapline
