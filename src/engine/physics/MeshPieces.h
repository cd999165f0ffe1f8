#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Vec.h"

namespace lapline {

// Edge of the grid cells a large static mesh is cut into. A closed fence round the whole track
// would otherwise have bounds that hold every car, so each car would test the whole wall every
// step and each wheel query would walk its tree; in pieces a car meets only the ones near it.
inline constexpr float kMeshPieceSize = 64.0f;

// Groups items by the grid cell their points fall in: one list of item numbers per occupied
// cell, cells in a fixed order, items in their own order. One group when all points share a
// cell.
std::vector<std::vector<size_t>> groupByCell(const std::vector<Vec3>& points,
                                             float cellSize = kMeshPieceSize);

}  // namespace lapline
