#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

namespace lapline {

// Triangles in an object's own space. A renderer uploads a mesh once; whoever edits one that
// is already drawn calls changed() so that the next frame uploads it again.
struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> triangles;  // three indices a triangle
    std::vector<Color> colors;             // one a vertex, or empty (white)
    std::vector<Vec2> uv;                  // texture coordinates, one a vertex, or empty
    std::uint64_t revision = 0;

    void changed() { ++revision; }

    // Box around the vertices; zero-size at the origin for an empty mesh.
    Bounds bounds() const;
};

}  // namespace lapline
