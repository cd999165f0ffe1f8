#!/usr/bin/env python3
"""Races every level over a range of seeds with `lapline race --json` and prints a table:
the player's place, put-backs (all cars) and position changes among the opponents.

Usage: scripts/race_table.py [--car K] [--seeds 1-10] [--levels 1-3] [--lapline PATH]
Each race uses a fresh data folder, so no race sees another's saved settings.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def span(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def race(lapline, level, seed, car):
    with tempfile.TemporaryDirectory() as data:
        out = subprocess.run([lapline, "--data-dir", data, "race", "--level", str(level),
                              "--seed", str(seed), "--car", str(car), "--json"],
                             capture_output=True, text=True, check=False)
    if not out.stdout:
        sys.exit("lapline race --level %d --seed %d failed: %s" % (level, seed, out.stderr))
    return json.loads(out.stdout)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--car", type=int, default=0)
    parser.add_argument("--seeds", default="1-10")
    parser.add_argument("--levels", default="1-3")
    parser.add_argument("--lapline", default=os.path.join(here, "..", "build", "src", "app",
                                                          "lapline"))
    args = parser.parse_args()
    jobs = [(level, seed) for level in span(args.levels) for seed in span(args.seeds)]
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = dict(zip(jobs, pool.map(lambda j: race(args.lapline, j[0], j[1], args.car),
                                          jobs)))
    print("car %d: place / put-backs / opponents' position changes" % args.car)
    print("level " + "".join("%14s" % ("seed %d" % s) for s in span(args.seeds)))
    for level in span(args.levels):
        cells = []
        for seed in span(args.seeds):
            doc = results[(level, seed)]
            place = doc["player"]["place"] or "-"
            put_backs = sum(c["putBacks"] for c in doc["cars"])
            cells.append("%14s" % ("%s / %d / %d" % (place, put_backs,
                                                     doc["opponentPositionChanges"])))
        print("%5d " % level + "".join(cells))
    for level in span(args.levels):
        places = [results[(level, s)]["player"]["place"] or 99 for s in span(args.seeds)]
        with_put_backs = sum(1 for s in span(args.seeds)
                             if any(c["putBacks"] for c in results[(level, s)]["cars"]))
        empty = sum(results[(level, s)]["player"]["framesWithoutPosition"]
                    for s in span(args.seeds))
        print("level %d: wins %d, top three %d, races with put-backs %d, frames without a "
              "position %d" % (level, places.count(1), sum(p <= 3 for p in places),
                               with_put_backs, empty))


if __name__ == "__main__":
    main()
