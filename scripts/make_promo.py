#!/usr/bin/env python3
"""Writes content/promo/: what the stand-in for the maker's web server serves.

- wp-content/appsremotesettings/Lapline.txt: this game's remote settings (made-up ad-unit ids);
- wp-content/creatives/racing_group.txt: the apps this game promotes, per store;
- wp-content/AppsList.txt: every app of the maker, with its store links and creatives;
- creatives/<app>/icon<k>.png: the creatives, 256 x 256 emblems drawn here.

Creative addresses start with "{server}", which the local server replaces by its own address.
"""
import json
import math
import os
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "promo")
SIZE = 256

# name, package id, iOS id, two background colours, emblem colour
APPS = [
    ("Lapline", "com.example.lapline", "1000000001", None, None, None),
    ("Harbour Drift", "com.example.harbourdrift", "1000000002", (20, 60, 120), (60, 170, 220), (250, 250, 250)),
    ("Sky Hopper", "com.example.skyhopper", "1000000003", (240, 140, 40), (250, 220, 90), (120, 40, 140)),
    ("Tidal Golf", "com.example.tidalgolf", "", (20, 110, 60), (120, 200, 90), (250, 250, 240)),
    ("Pixel Farm", "com.example.pixelfarm", "1000000005", (150, 60, 30), (230, 160, 80), (40, 120, 40)),
]
PROMOTED_ANDROID = ["Lapline", "Harbour Drift", "Sky Hopper", "Tidal Golf", "Pixel Farm"]
PROMOTED_IOS = ["Harbour Drift", "Sky Hopper", "Pixel Farm"]

REMOTE_SETTINGS = {
    "engineAdsIOS": "4000001",
    "engineAdsGP": "4000002",
    "admobIOSAppID": "ca-app-pub-0000000000000000~1000000001",
    "admobIOSInterstitial": "ca-app-pub-0000000000000000/2000000001",
    "admobIOSRewarded": "ca-app-pub-0000000000000000/3000000001",
    "admobIOSBanner": "ca-app-pub-0000000000000000/4000000001",
    "admobIOSNative": "ca-app-pub-0000000000000000/5000000001",
    "admobGPAppID": "ca-app-pub-0000000000000000~1000000002",
    "admobGPInterstitial": "ca-app-pub-0000000000000000/2000000002",
    "admobGPRewarded": "ca-app-pub-0000000000000000/3000000002",
    "admobGPBanner": "ca-app-pub-0000000000000000/4000000002",
    "admobGPNative": "ca-app-pub-0000000000000000/5000000002",
    "creativeGroup": "racing_group",
}


def png(width, height, rows):
    """PNG bytes of 8-bit RGB rows (lists of (r, g, b)), top row first."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def emblem(variant, x, y):
    """Coverage of the emblem at (x, y) in [-1, 1]^2: a ring, or a diamond with a bar."""
    r = math.hypot(x, y)
    if variant == 1:
        return 0.45 < r < 0.7 or r < 0.2
    return abs(x) + abs(y) < 0.65 and not (abs(y) < 0.08 and abs(x) < 0.5)


def icon(top, bottom, colour, variant):
    rows = []
    for j in range(SIZE):
        row = []
        for i in range(SIZE):
            x, y = (2 * i + 1) / SIZE - 1, (2 * j + 1) / SIZE - 1
            background = mix(top, bottom, (j + i * 0.3) / (SIZE * 1.3))
            row.append(colour if emblem(variant, x, y) else background)
        rows.append(row)
    return png(SIZE, SIZE, rows)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def folder_of(name):
    return name.lower().replace(" ", "")


def main():
    apps = []
    for name, package, ios, top, bottom, colour in APPS:
        urls = []
        if top:
            for variant in (1, 2):
                rel = "creatives/%s/icon%d.png" % (folder_of(name), variant)
                write(os.path.join(ROOT, rel), icon(top, bottom, colour, variant))
                urls.append("{server}/" + rel)
        apps.append({
            "name": name,
            "playStoreLink": "https://play.google.com/store/apps/details?id=%s&hl=en" % package,
            "appStoreLink": "https://apps.apple.com/app/id%s" % ios if ios else "",
            "imageUrls": urls,
        })
    dump = lambda value: json.dumps(value, indent=4, ensure_ascii=False) + "\n"
    write(os.path.join(ROOT, "wp-content", "appsremotesettings", "Lapline.txt"), dump(REMOTE_SETTINGS))
    write(os.path.join(ROOT, "wp-content", "creatives", "racing_group.txt"),
          dump({"appNames_GP": PROMOTED_ANDROID, "appNames_IOS": PROMOTED_IOS}))
    write(os.path.join(ROOT, "wp-content", "AppsList.txt"), dump({"gameList": apps}))
    print("wrote", os.path.normpath(ROOT))


if __name__ == "__main__":
    sys.exit(main())
