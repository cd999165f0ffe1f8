#!/usr/bin/env python3
"""Writes content/levels/level*.json from the circuit outlines below.

Each circuit is a closed outline of control points (x, z) driven in list order, smoothed
into a centripetal Catmull-Rom curve. The first two points must lie on the start straight:
the finish line sits on the first point, facing the second. The script derives the road
mesh, both fences, the dead zone under the track, the waypoints (node 0 after the line,
the final node just before it), the finish trigger, a grid behind the line with one slot
per car (the player's slot last) and the opponents, each driving the car model of
content/cars/ its circuit names, and the scenery round the track: the colours of the sky, the
land and the fences, the sun, and what grows or stands beside the road.
"""
import json
import math
import os
import sys

ROAD_WIDTH = 26.0
VERGE = 2.0            # ground beyond the road on each side, up to the fence
FENCE_HEIGHT = 1.6
NODE_SPACING = 40.0    # at most; nodes are spread evenly
NODE0_AFTER_LINE = 75.0
LAST_NODE_BEFORE_LINE = 10.0
GRID_FIRST_ROW = 12.0
GRID_ROW_GAP = 10.0
GRID_LATERAL = 6.0
# The opponents steer toward a node 60 to 100 m ahead, which cuts a bend by the chord's
# sagitta; nodes in bends sit that far toward the outside, so the cars' own line keeps off
# the inner fence.
AIM_CHORD = 80.0
MAX_NODE_SHIFT = 7.0
# An opponent follows the path moved sideways by the lane of its grid slot (metres to the
# right), so cars run side by side and pass rather than queue on one line. Each grid column
# keeps to its own side of the road, its rows taking the outer and inner lane in turn.
LANES = [[-4.5, -1.5], [4.5, 1.5]]   # by column, then row

MAX_CARS = 11          # every place has its ordinal, "1st" ... "11th"

# What each circuit's land looks like. Colours are red, green, blue from 0 to 1; a member left
# out keeps the game's own (the park's) look.
PARK = {"name": "green park", "plants": "trees"}
CANYON = {
    "name": "dry canyon",
    "sky": [0.33, 0.52, 0.8], "horizon": [0.93, 0.8, 0.62],
    "ground": [0.7, 0.48, 0.28], "verge": [0.66, 0.49, 0.32], "bank": [0.6, 0.38, 0.22],
    "fenceWall": [0.8, 0.72, 0.6], "fenceBand": [0.75, 0.22, 0.12],
    "plants": "rocks", "foliage": [0.58, 0.32, 0.2],
    "sunElevation": 58, "sunAzimuth": 30, "sunColor": [1.0, 0.93, 0.78],
    "skyLight": [0.6, 0.58, 0.58], "hazeFrom": 100, "hazeTo": 900,
}
COAST = {
    "name": "coast at dusk",
    "sky": [0.17, 0.15, 0.38], "horizon": [0.98, 0.6, 0.38],
    "ground": [0.8, 0.72, 0.52], "beyond": [0.14, 0.3, 0.44], "verge": [0.5, 0.58, 0.32],
    "bank": [0.72, 0.63, 0.45], "fenceWall": [0.85, 0.83, 0.8], "fenceBand": [0.95, 0.72, 0.1],
    "plants": "palms", "foliage": [0.2, 0.45, 0.2], "trunk": [0.5, 0.37, 0.24],
    "sunElevation": 3, "sunAzimuth": 215, "sunColor": [1.0, 0.64, 0.4],
    "skyLight": [0.66, 0.58, 0.72], "hazeFrom": 90, "hazeTo": 850,
}

CIRCUITS = [
    {
        "file": "level1.json",
        "name": "Oval",
        "scenery": PARK,
        "numberOfLaps": 3,
        # Opponents' car models, the slower ones first.
        "cars": ["rival_hatch_teal", "rival_sedan_grey", "rival_van_yellow", "rival_pickup_red",
                 "rival_coupe_green"],
        "points": [(0, 0), (0, 120)]
        + [(120 + 120 * math.cos(math.pi - a * math.pi / 8), 240 + 120 * math.sin(a * math.pi / 8))
           for a in range(0, 9)]
        + [(240, 120), (240, 0), (240, -120)]
        + [(120 + 120 * math.cos(a * math.pi / 8), -240 - 120 * math.sin(a * math.pi / 8))
           for a in range(0, 9)]
        + [(0, -120)],
    },
    {
        "file": "level2.json",
        "name": "Kidney",
        "scenery": CANYON,
        "numberOfLaps": 3,
        "cars": ["rival_sedan_grey", "rival_van_yellow", "rival_pickup_red", "rival_coupe_green",
                 "rival_hatch_pink", "rival_sedan_maroon", "rival_racer_white"],
        # A bean: the far side bends back inward between two long sweeps.
        "points": [(0, 0), (0, 150), (50, 300), (190, 380), (350, 350), (430, 220),
                   (410, 80), (375, -20), (390, -140), (330, -270), (180, -330),
                   (50, -270), (0, -140)],
    },
    {
        "file": "level3.json",
        "name": "Chicane Ring",
        "scenery": COAST,
        "numberOfLaps": 3,
        "cars": ["rival_pickup_red", "rival_coupe_green", "rival_hatch_pink", "rival_sedan_maroon",
                 "rival_racer_white", "rival_coupe_navy", "rival_pickup_black", "rival_racer_lime",
                 "rival_van_blue"],
        # A long loop with a chicane down the far side.
        "points": [(0, 0), (0, 200), (0, 380), (60, 500), (200, 550), (340, 510),
                   (400, 390), (400, 260), (370, 140), (350, 40), (360, -80), (330, -220),
                   (220, -300), (110, -290), (40, -220), (0, -110)],
    },
]


def catmull_rom(points, samples_per_segment=40):
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = (points[(i + k - 1) % n] for k in range(4))

        def tj(ti, a, b):
            return ti + math.hypot(b[0] - a[0], b[1] - a[1]) ** 0.5

        t0 = 0.0
        t1 = tj(t0, p0, p1)
        t2 = tj(t1, p1, p2)
        t3 = tj(t2, p2, p3)
        for s in range(samples_per_segment):
            t = t1 + (t2 - t1) * s / samples_per_segment

            def lerp(a, b, ta, tb):
                w = (t - ta) / (tb - ta)
                return (a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w)

            a1 = lerp(p0, p1, t0, t1)
            a2 = lerp(p1, p2, t1, t2)
            a3 = lerp(p2, p3, t2, t3)
            b1 = lerp(a1, a2, t0, t2)
            b2 = lerp(a2, a3, t1, t3)
            out.append(lerp(b1, b2, t1, t2))
    return out


def resample(line, spacing):
    """Closed polyline -> points every `spacing` along it, starting at line[0]."""
    seg = [math.dist(line[i], line[(i + 1) % len(line)]) for i in range(len(line))]
    total = sum(seg)
    count = max(8, round(total / spacing))
    step = total / count
    out, i, acc = [], 0, 0.0
    for k in range(count):
        target = k * step
        while acc + seg[i] < target:
            acc += seg[i]
            i += 1
        w = (target - acc) / seg[i]
        a, b = line[i], line[(i + 1) % len(line)]
        out.append((a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w))
    return out, total


def at(line, total, s):
    """Point and unit direction at arc length s (wrapped) of a closed, evenly spaced line."""
    n = len(line)
    s %= total
    f = s / total * n
    i = int(f) % n
    w = f - int(f)
    a, b = line[i], line[(i + 1) % n]
    p = (a[0] + (b[0] - a[0]) * w, a[1] + (b[1] - a[1]) * w)
    d = (b[0] - a[0], b[1] - a[1])
    length = math.hypot(*d)
    return p, (d[0] / length, d[1] / length)


def bend_offset(line, total, s):
    """Vector from the line at s toward the outside of the bend there, as long as the sagitta
    of an AIM_CHORD chord of that bend."""
    a, _ = at(line, total, s - 20)
    b, _ = at(line, total, s)
    c, _ = at(line, total, s + 20)
    out = (b[0] - (a[0] + c[0]) / 2, b[1] - (a[1] + c[1]) / 2)
    sag = math.hypot(*out)
    if sag < 1e-6:
        return (0.0, 0.0)
    radius = 20.0 ** 2 / (2 * sag)
    length = min(AIM_CHORD ** 2 / (8 * radius), MAX_NODE_SHIFT)
    return (out[0] / sag * length, out[1] / sag * length)


def outward_shift(line, total, s):
    """bend_offset averaged over 40 m either side, so the shift grows and fades smoothly."""
    parts = [bend_offset(line, total, s + d) for d in range(-40, 41, 10)]
    return (sum(p[0] for p in parts) / len(parts), sum(p[1] for p in parts) / len(parts))


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))  # +Z is 0, toward +X positive


def r2(v):
    return round(v, 2)


def min_radius(line):
    best = 1e9
    n = len(line)
    for i in range(n):
        a, b, c = line[i - 1], line[i], line[(i + 1) % n]
        ab, bc, ca = math.dist(a, b), math.dist(b, c), math.dist(c, a)
        cross = abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]))
        if cross > 1e-9:
            best = min(best, ab * bc * ca / (2 * cross))
    return best


def build(circuit):
    dense = catmull_rom(circuit["points"])
    line, total = resample(dense, 4.0)
    half = ROAD_WIDTH / 2 + VERGE

    def normal(i):
        a, b = line[i - 1], line[(i + 1) % len(line)]
        d = (b[0] - a[0], b[1] - a[1])
        length = math.hypot(*d)
        return (d[1] / length, -d[0] / length)  # to the right of the driving direction

    verts, tris = [], []
    n = len(line)
    for i, p in enumerate(line):
        nr = normal(i)
        verts.append([r2(p[0] - nr[0] * half), 0.0, r2(p[1] - nr[1] * half)])
        verts.append([r2(p[0] + nr[0] * half), 0.0, r2(p[1] + nr[1] * half)])
    for i in range(n):
        a, b = 2 * i, 2 * i + 1
        c, d = 2 * ((i + 1) % n), 2 * ((i + 1) % n) + 1
        tris += [a, c, b, b, c, d]

    def fence(side):
        pts = []
        for i in range(0, n, 2):
            nr = normal(i)
            p = line[i]
            pts.append([r2(p[0] + side * nr[0] * half), 0.0, r2(p[1] + side * nr[1] * half)])
        return pts

    xs = [v[0] for v in verts]
    zs = [v[2] for v in verts]
    margin = 150
    dead = {
        "name": "Abyss",
        "center": [r2((min(xs) + max(xs)) / 2), -12.0, r2((min(zs) + max(zs)) / 2)],
        "size": [r2(max(xs) - min(xs) + 2 * margin), 4.0, r2(max(zs) - min(zs) + 2 * margin)],
    }

    span = total - NODE0_AFTER_LINE - LAST_NODE_BEFORE_LINE
    intervals = math.ceil(span / NODE_SPACING)
    nodes = []
    for k in range(intervals + 1):
        s = NODE0_AFTER_LINE + span * k / intervals
        p, _ = at(line, total, s)
        shift = outward_shift(line, total, s)
        nodes.append([r2(p[0] + shift[0]), 1.0, r2(p[1] + shift[1])])

    p0, d0 = at(line, total, 0.0)
    finish = {"center": [r2(p0[0]), 2.0, r2(p0[1])], "size": [r2(2 * half), 4.0, 2.0],
              "yaw": r2(yaw_of(d0))}

    cars = len(circuit["cars"]) + 1
    assert cars <= MAX_CARS, circuit["name"]
    grid = []
    for slot in range(cars):
        row, column = divmod(slot, 2)
        s = -GRID_FIRST_ROW - GRID_ROW_GAP * row - (GRID_ROW_GAP / 2) * column
        p, d = at(line, total, s)
        nr = (d[1], -d[0])
        side = -1 if column == 0 else 1
        grid.append({"position": [r2(p[0] + side * nr[0] * GRID_LATERAL), 0.6,
                                  r2(p[1] + side * nr[1] * GRID_LATERAL)],
                     "yaw": r2(yaw_of(d)), "lane": LANES[column][row % 2]})

    level = {
        "name": circuit["name"],
        "numberOfLaps": circuit["numberOfLaps"],
        "numberOFCarsend": cars,
        "ground": [{"name": "Road", "vertices": verts, "triangles": tris}],
        "fences": [
            {"name": "FenceLeft", "points": fence(-1), "height": FENCE_HEIGHT, "closed": True},
            {"name": "FenceRight", "points": fence(1), "height": FENCE_HEIGHT, "closed": True},
        ],
        "deadZones": [dead],
        "waypoints": nodes,
        "finishLine": finish,
        "spawnGrid": grid,
        "opponents": [{"name": "Opponent%d" % k, "tag": "AI%d" % k, "car": car}
                      for k, car in enumerate(circuit["cars"], start=1)],
        "scenery": circuit["scenery"],
    }
    gaps = [math.dist(nodes[k], nodes[k + 1]) for k in range(len(nodes) - 1)]
    print("%-14s length %6.0f m, min radius %5.0f m, %d nodes, max gap %.1f m, %d cars" % (
        circuit["name"], total, min_radius(line), len(nodes), max(gaps), cars), file=sys.stderr)
    return level


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "levels")
    os.makedirs(out, exist_ok=True)
    for circuit in CIRCUITS:
        level = build(circuit)
        with open(os.path.join(out, circuit["file"]), "w") as f:
            json.dump(level, f, separators=(",", ":"))
            f.write("\n")


if __name__ == "__main__":
    main()
