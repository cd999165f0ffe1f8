#!/usr/bin/env python3
"""Writes the local test ad network's creatives, content/ads/*.png.

Every picture says plainly that it is a test ad: a striped frame, "TEST AD" in large letters
and the format below it. Drawn with a small bitmap font and written with zlib alone, so the
script needs nothing beyond Python.
"""
import os
import struct
import sys
import zlib

# 5 x 7 capitals, one string of five bits per row.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}

CREATIVES = [
    # file, width, height, background top, background bottom, subtitle
    ("interstitial.png", 1280, 720, (40, 90, 200), (20, 40, 110), "INTERSTITIAL"),
    ("rewarded.png", 1280, 720, (150, 40, 170), (70, 20, 90), "REWARDED VIDEO"),
    ("banner.png", 640, 100, (30, 130, 80), (15, 70, 40), "BANNER"),
]

STRIPE = (250, 200, 30)
INK = (255, 255, 255)


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(pixels, width, text, x0, y0, scale):
    for k, ch in enumerate(text):
        rows = FONT[ch]
        for r, bits in enumerate(rows):
            for c, bit in enumerate(bits):
                if bit != "1":
                    continue
                for dy in range(scale):
                    y = y0 + r * scale + dy
                    start = (y * width + x0 + (k * 6 + c) * scale) * 3
                    pixels[start:start + 3 * scale] = bytes(INK) * scale


def picture(width, height, top, bottom, subtitle):
    pixels = bytearray(width * height * 3)
    frame = max(4, height // 24)
    for y in range(height):
        t = y / max(1, height - 1)
        row = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        for x in range(width):
            edge = x < frame or y < frame or x >= width - frame or y >= height - frame
            colour = row
            if edge:
                colour = STRIPE if ((x + y) // (frame * 2)) % 2 == 0 else (20, 20, 20)
            i = (y * width + x) * 3
            pixels[i:i + 3] = bytes(colour)
    if height >= 300:
        title_scale, sub_scale = height // 40, height // 90
    else:
        title_scale, sub_scale = height // 18, height // 30
    title, gap = "TEST AD", title_scale * 3
    block = 7 * title_scale + gap + 7 * sub_scale
    y = (height - block) // 2
    draw_text(pixels, width, title, (width - text_width(title, title_scale)) // 2, y, title_scale)
    y += 7 * title_scale + gap
    draw_text(pixels, width, subtitle, (width - text_width(subtitle, sub_scale)) // 2, y,
              sub_scale)
    return pixels


def png(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3])
                   for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "ads")
    os.makedirs(root, exist_ok=True)
    for name, width, height, top, bottom, subtitle in CREATIVES:
        path = os.path.join(root, name)
        with open(path, "wb") as f:
            f.write(png(width, height, picture(width, height, top, bottom, subtitle)))
        print("wrote", os.path.normpath(path), file=sys.stderr)


if __name__ == "__main__":
    main()
