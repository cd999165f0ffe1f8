#!/usr/bin/env python3
"""Writes the game's sounds to content/audio/, synthesized from scratch.

music.wav: an original 16-second loop (8 bars at 120 beats a minute, A minor, F, C, G):
kick, snare and hats, a plucked bass on the roots and an arpeggio above. Every note ends
inside the loop, so it repeats without a seam.

engine.wav: 0.4 seconds of engine hum at 55 firings a second (idle), whole cycles only, so
it loops seamlessly; the game raises its pitch with the car's speed.

skid.wav: a tyre's squeal, a wavering whistle over hiss, about half a second that loops
seamlessly (the game fades it with how hard the tyres slide).

impact.wav: the knock of a car against a fence or another car, a thud and a crunch.

beep.wav, go.wav: the start countdown's beeps, 880 Hz for 3, 2 and 1, and a longer one an
octave up for GO.

fanfare.wav (a win) and finish.wav (any other place): a brass-like flourish on a major chord,
and a shorter, plainer one.

Mono, 16-bit, 22050 Hz. Only the standard library; the random parts are seeded, so the
files come out the same on every run.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "audio")


def write_wav(name, samples, peak=0.85):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top * 32767
    data = b"".join(struct.pack("<h", int(round(s * scale))) for s in samples)
    path = os.path.join(OUT, name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)
    print("wrote %s (%.1f s)" % (os.path.relpath(path), len(samples) / RATE))


def midi(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def add(buf, start, voice):
    for k, v in enumerate(voice):
        i = start + k
        if i >= len(buf):
            break
        buf[i] += v


def pluck(freq, seconds, harmonics, decay, level):
    """A note of a few harmonics under an exponential decay, with a short attack."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * math.exp(-t * decay) * min(1.0, (n - i) / (0.01 * RATE))
        s = sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)
        out.append(level * env * s)
    return out


def kick():
    n = int(0.3 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 45 + 110 * math.exp(-t * 30)
        phase += 2 * math.pi * freq / RATE
        out.append(0.9 * math.exp(-t * 9) * math.sin(phase))
    return out


def noise_hit(rng, seconds, decay, level, tone=0.0, tone_freq=180.0):
    n = int(seconds * RATE)
    out, last = [], 0.0
    for i in range(n):
        t = i / RATE
        white = rng.uniform(-1, 1)
        high = white - last  # a crude high-pass, so hats hiss rather than rumble
        last = white
        s = high + tone * math.sin(2 * math.pi * tone_freq * t)
        out.append(level * math.exp(-t * decay) * s)
    return out


def music():
    rng = random.Random(7)
    beat = 0.5  # seconds, 120 bpm
    bars = 8
    total = int(bars * 4 * beat * RATE)
    buf = [0.0] * total
    # A minor, F, C, G, twice; roots for the bass, triads for the arpeggio.
    chords = [(57, [69, 72, 76]), (53, [65, 69, 72]), (48, [64, 67, 72]), (55, [62, 67, 71])] * 2
    bass_tone = [(1, 1.0), (2, 0.45), (3, 0.25), (4, 0.1)]
    lead_tone = [(1, 1.0), (3, 0.3), (5, 0.12)]
    arp_order = [0, 1, 2, 1, 0, 2, 1, 2]
    for bar, (root, triad) in enumerate(chords):
        bar_start = bar * 4 * beat
        for step in range(8):  # eighth notes
            at = int((bar_start + step * beat / 2) * RATE)
            octave = 12 if step in (3, 7) else 0
            add(buf, at, pluck(midi(root - 12 + octave), beat / 2 * 0.95, bass_tone, 6, 0.32))
            note = triad[arp_order[step]] + (12 if bar % 2 and step >= 4 else 0)
            add(buf, at, pluck(midi(note), beat / 2 * 0.9, lead_tone, 9, 0.13))
        for b in range(4):
            at = int((bar_start + b * beat) * RATE)
            add(buf, at, kick() if b in (0, 2) else noise_hit(rng, 0.2, 22, 0.35, 0.5))
            for half in (0, 1):
                hat = int((bar_start + b * beat + half * beat / 2) * RATE)
                add(buf, hat, noise_hit(rng, 0.06, 70, 0.12))
        # A lift into the repeat: the last bar's final beat gets a fill of sixteenth hats.
        if bar == len(chords) - 1:
            for k in range(4):
                at = int((bar_start + 3 * beat + k * beat / 4) * RATE)
                add(buf, at, noise_hit(rng, 0.05, 60, 0.2))
    return buf[:total]


def engine():
    # 400 samples a firing (55.1 Hz, idle) and a rumble at half that: 11 rumbles make the
    # loop, so every part of it ends where it starts.
    period = 400
    fire = RATE / period
    n = 11 * 2 * period
    rng = random.Random(3)
    rasp = [rng.uniform(-1, 1) for _ in range(period)]  # the same rasp every firing
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for h, a in ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.2), (6, 0.1)):
            s += a * math.sin(2 * math.pi * fire * h * t + h * 0.7)
        s += 0.35 * math.sin(2 * math.pi * fire / 2 * t)  # uneven firing: a rumble under it
        pulse = 0.5 + 0.5 * math.cos(2 * math.pi * fire * t)
        s += 0.25 * rasp[i % period] * pulse ** 3
        out.append(s)
    return out


def skid():
    # Half a second whose last 20 ms are faded into its first, so the loop has no seam.
    n = RATE // 2
    rng = random.Random(11)
    hiss = [rng.uniform(-1, 1) for _ in range(n)]
    out, phase, low = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        freq = 1300 + 90 * math.sin(2 * math.pi * 20 * t)
        phase += 2 * math.pi * freq / RATE
        whistle = math.sin(phase) + 0.35 * math.sin(2 * phase + 0.4) + 0.15 * math.sin(3 * phase)
        low += 0.35 * (hiss[i] - low)  # rubber's rasp: noise with its top cut
        out.append(0.55 * whistle + 0.6 * low)
    fade = int(0.02 * RATE)
    for i in range(fade):
        w = i / fade
        out[i] = out[i] * w + out[n - fade + i] * (1 - w)
    return out[: n - fade]


def impact():
    n = int(0.45 * RATE)
    rng = random.Random(5)
    out, phase, last = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        freq = 60 + 90 * math.exp(-t * 25)  # a thud that drops
        phase += 2 * math.pi * freq / RATE
        thud = math.exp(-t * 7) * math.sin(phase)
        white = rng.uniform(-1, 1)
        crunch = math.exp(-t * 12) * (white - 0.6 * last)  # bright, short
        last = white
        rattle = 0.25 * math.exp(-t * 9) * rng.uniform(-1, 1) * (0.5 + 0.5 * math.sin(2 * math.pi * 37 * t))
        out.append(min(1.0, t / 0.002) * (1.0 * thud + 0.55 * crunch + rattle))
    return out


def beep(freq, seconds):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.005) * min(1.0, (n - i) / (0.03 * RATE))
        s = math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(2 * math.pi * 2 * freq * t)
        out.append(env * s)
    return out


def brass(freq, seconds, level):
    """A note of many harmonics whose brightness swells in, like a horn."""
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.03) * min(1.0, (n - i) / (0.08 * RATE))
        bright = min(1.0, t / 0.12)
        s = sum((bright ** (h - 1)) / h * math.sin(2 * math.pi * freq * h * t)
                for h in range(1, 7))
        s *= 1 + 0.02 * math.sin(2 * math.pi * 5.5 * t)  # a little vibrato of loudness
        out.append(level * env * s)
    return out


def flourish(notes):
    """(start s, midi note, length s) triples, mixed."""
    end = max(start + length for start, _, length in notes)
    buf = [0.0] * int((end + 0.05) * RATE)
    for start, note, length in notes:
        add(buf, int(start * RATE), brass(midi(note), length, 0.5))
    return buf


def fanfare():
    # C major: a rising call and a held chord.
    return flourish([(0.0, 60, 0.16), (0.16, 64, 0.16), (0.32, 67, 0.16), (0.48, 72, 0.5),
                     (1.0, 67, 0.14), (1.14, 72, 1.1), (1.14, 76, 1.1), (1.14, 79, 1.1)])


def finish():
    # The same key, plainer: two notes and a soft chord.
    return flourish([(0.0, 67, 0.18), (0.2, 72, 0.7), (0.2, 64, 0.7)])


def main():
    os.makedirs(OUT, exist_ok=True)
    write_wav("music.wav", music())
    write_wav("engine.wav", engine(), peak=0.7)
    write_wav("skid.wav", skid(), peak=0.7)
    write_wav("impact.wav", impact(), peak=0.9)
    write_wav("beep.wav", beep(880, 0.18), peak=0.8)
    write_wav("go.wav", beep(1760, 0.45), peak=0.8)
    write_wav("fanfare.wav", fanfare(), peak=0.8)
    write_wav("finish.wav", finish(), peak=0.8)
    return 0


if __name__ == "__main__":
    sys.exit(main())
