#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace lapline {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;  // three indices a triangle
    std::vector<Color> colors;             // one a vertex, or empty

    // Box around the vertices; zero-size at the origin for an empty mesh.
    Bounds bounds() const;
};

}  // namespace lapline
