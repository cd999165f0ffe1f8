/*
 * Sorts points into cubic grid cells and returns the point numbers cell by cell, in the order of
 * the map's keys.
 */
#include "engine/physics/MeshPieces.h"

#include <cmath>
#include <map>
#include <tuple>

namespace lapline {

std::vector<std::vector<size_t>> groupByCell(const std::vector<Vec3>& points, float cellSize) {
    using Cell = std::tuple<long, long, long>;
    std::map<Cell, std::vector<size_t>> cells;
    // Rounding down keeps cells equally wide across zero: with 64 units, -10 falls in cell -1 and
    // 10 in cell 0, where truncation would put both in 0.
    auto at = [&](float v) { return static_cast<long>(std::floor(v / cellSize)); };
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec3& p = points[i];
        cells[Cell{at(p.x), at(p.y), at(p.z)}].push_back(i);
    }
    std::vector<std::vector<size_t>> groups;
    groups.reserve(cells.size());
    for (auto& [cell, items] : cells)
        groups.push_back(std::move(items));
    return groups;
}

}  // namespace lapline
