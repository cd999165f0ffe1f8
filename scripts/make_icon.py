#!/usr/bin/env python3
"""Writes the game's desktop icon, desktop/icons/<size>/com.example.lapline.png.

A red car on a bend of road with kerbs, on a rounded dark-blue tile. Each shape is a distance
function; every pixel averages a 4 x 4 grid of samples, so the edges are smooth at any size.
Written with zlib alone, so the script needs nothing beyond Python.
"""
import math
import os
import struct
import sys
import zlib

APP_ID = "com.example.lapline"
SIZES = [64, 128, 256]
SAMPLES = 4

TILE_TOP, TILE_BOTTOM = (40, 78, 150), (16, 28, 66)
ROAD, LINE = (74, 76, 84), (245, 245, 240)
KERB_RED, KERB_WHITE = (210, 40, 40), (240, 240, 240)
CAR, GLASS, WHEEL = (222, 36, 30), (40, 52, 70), (24, 24, 28)

# The bend: part of a ring round a centre below and right of the tile.
CENTRE = (1.02, 1.08)
INNER, OUTER = 0.50, 0.80
KERB = 0.04
MIDDLE = (INNER + OUTER) / 2


def rounded_box(px, py, half_w, half_h, radius):
    """Signed distance to a rounded rectangle centred on the origin."""
    qx = abs(px) - half_w + radius
    qy = abs(py) - half_h + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def car_frame(x, y):
    """The point in the car's own frame: x along its length, y across."""
    angle = math.radians(223)
    cx = CENTRE[0] + MIDDLE * math.cos(angle)
    cy = CENTRE[1] + MIDDLE * math.sin(angle)
    # Heading along the bend, toward the top right.
    hx, hy = math.sin(angle), -math.cos(angle)
    dx, dy = x - cx, y - cy
    return dx * hx + dy * hy, -dx * hy + dy * hx


def colour_at(x, y):
    """The colour at (x, y) of the unit tile (y down), or None outside it."""
    if rounded_box(x - 0.5, y - 0.5, 0.44, 0.44, 0.17) > 0:
        return None
    t = y
    colour = tuple(a + (b - a) * t for a, b in zip(TILE_TOP, TILE_BOTTOM))
    r = math.hypot(x - CENTRE[0], y - CENTRE[1])
    if INNER - KERB <= r <= OUTER + KERB:
        if r < INNER or r > OUTER:
            along = math.atan2(y - CENTRE[1], x - CENTRE[0]) * MIDDLE
            colour = KERB_RED if int(math.floor(along / 0.05)) % 2 == 0 else KERB_WHITE
        else:
            colour = ROAD
            along = math.atan2(y - CENTRE[1], x - CENTRE[0]) * MIDDLE
            if abs(r - MIDDLE) < 0.012 and (along / 0.09) % 1.0 < 0.55:
                colour = LINE
    u, v = car_frame(x, y)
    for wu in (-0.085, 0.085):
        for wv in (-0.075, 0.075):
            if rounded_box(u - wu, v - wv, 0.035, 0.018, 0.01) < 0:
                colour = WHEEL
    if rounded_box(u, v, 0.15, 0.075, 0.04) < 0:
        colour = CAR
        # The windscreen, then the rear window.
        if rounded_box(u - 0.04, v, 0.028, 0.058, 0.015) < 0:
            colour = GLASS
        elif rounded_box(u + 0.085, v, 0.018, 0.052, 0.012) < 0:
            colour = GLASS
    return colour


def picture(size):
    rows = []
    step = 1.0 / (size * SAMPLES)
    for py in range(size):
        row = bytearray()
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px * SAMPLES + sx + 0.5) * step,
                                  (py * SAMPLES + sy + 0.5) * step)
                    if c is not None:
                        total[0] += c[0]
                        total[1] += c[1]
                        total[2] += c[2]
                        total[3] += 1
            n = SAMPLES * SAMPLES
            alpha = total[3] / n
            if total[3] > 0:
                row += bytes(int(round(total[k] / total[3])) for k in range(3))
            else:
                row += b"\0\0\0"
            row.append(int(round(alpha * 255)))
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop", "icons")
    for size in SIZES:
        folder = os.path.join(root, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, APP_ID + ".png")
        with open(path, "wb") as f:
            f.write(png(size, picture(size)))
        print("wrote", os.path.normpath(path), file=sys.stderr)


if __name__ == "__main__":
    main()
