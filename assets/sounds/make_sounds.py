#!/usr/bin/env python3
"""Makes the match's sounds (22050 Hz mono 16-bit WAV) beside this script.

Everything is synthesised with the standard library from a fixed random seed,
so every run writes the same files:  python3 assets/sounds/make_sounds.py

  kick.wav          the thump of a struck ball
  whistle.wav       one blast of the referee's pea whistle
  whistle_long.wav  the full-time whistle: two short blasts and a long one
  cheer.wav         the crowd's roar at a goal
  crowd.wav         the crowd's murmur, made to loop without a seam
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.89 / peak
    with wave.open(os.path.join(HERE, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples))


def lowpass(samples, cutoff):
    """One-pole low-pass filter."""
    a = math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y = (1.0 - a) * s + a * y
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [s - l for s, l in zip(samples, low)]


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def kick(rng):
    n = int(0.2 * RATE)
    out, phase = [], 0.0
    click = lowpass(noise(n, rng), 2500.0)
    for i in range(n):
        t = i / RATE
        freq = 55.0 + 95.0 * math.exp(-t / 0.025)  # the leather's pitch drops fast
        phase += 2.0 * math.pi * freq / RATE
        body = math.sin(phase) * math.exp(-t / 0.045)
        snap = click[i] * math.exp(-t / 0.006) * 0.9
        out.append(body + snap)
    return out


def blast(seconds, rng, pitch=2950.0):
    n = int(seconds * RATE)
    breath = highpass(noise(n, rng), 1800.0)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        # The pea rattles: the pitch warbles and the loudness flutters.
        warble = math.sin(2.0 * math.pi * 27.0 * t)
        phase += 2.0 * math.pi * (pitch + 140.0 * warble) / RATE
        tone = math.sin(phase) + 0.25 * math.sin(2.0 * phase)
        flutter = 0.75 + 0.25 * (0.5 + 0.5 * warble)
        env = min(1.0, t / 0.02) * min(1.0, (seconds - t) / 0.06)
        out.append((tone * flutter + 0.18 * breath[i]) * env)
    return out


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def crowd_bed(n, rng, cutoff=700.0):
    """Many people talking at once: filtered noise with a slow swell."""
    bed = lowpass(lowpass(noise(n, rng), cutoff), cutoff * 1.6)
    bed = highpass(bed, 120.0)
    swells = [(rng.uniform(0.08, 0.35), rng.uniform(0.0, 6.3)) for _ in range(4)]
    out = []
    for i, s in enumerate(bed):
        t = i / RATE
        level = 1.0 + sum(0.18 * math.sin(2.0 * math.pi * f * t + p) for f, p in swells)
        out.append(s * level)
    return out


def cheer(rng):
    seconds = 3.4
    n = int(seconds * RATE)
    roar = crowd_bed(n, rng, cutoff=1400.0)
    voices = [0.0] * n
    for _ in range(46):
        start = rng.uniform(0.0, 0.45)
        length = rng.uniform(1.2, 2.6)
        base = rng.uniform(170.0, 520.0)
        vib = rng.uniform(4.0, 7.0)
        i0, i1 = int(start * RATE), min(n, int((start + length) * RATE))
        phase = rng.uniform(0.0, 6.3)
        for i in range(i0, i1):
            t = (i - i0) / RATE
            f = base * (1.0 + 0.25 * min(1.0, t / 0.3)) * (1.0 + 0.015 * math.sin(2.0 * math.pi * vib * t))
            phase += 2.0 * math.pi * f / RATE
            # A rough vowel: a few harmonics, loud at first, fading out.
            v = math.sin(phase) + 0.5 * math.sin(2 * phase) + 0.3 * math.sin(3 * phase)
            env = min(1.0, t / 0.12) * max(0.0, 1.0 - t / length) ** 0.7
            voices[i] += v * env
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.25) * (1.0 if t < 1.4 else math.exp(-(t - 1.4) / 0.8))
        out.append((roar[i] * 2.2 + voices[i] * 0.035) * env)
    return lowpass(out, 4500.0)


def murmur(rng):
    seconds, fade = 6.0, 0.6
    n, m = int(seconds * RATE), int(fade * RATE)
    bed = crowd_bed(n + m, rng)
    # The end fades into the start, so the loop has no seam.
    out = bed[:n]
    for i in range(m):
        w = i / m
        out[i] = out[i] * w + bed[n + i] * (1.0 - w)
    return out


def main():
    rng = random.Random(20240601)
    write("kick.wav", kick(rng))
    write("whistle.wav", blast(0.75, rng))
    write("whistle_long.wav", blast(0.32, rng) + silence(0.14) + blast(0.32, rng) + silence(0.14) + blast(1.3, rng))
    write("cheer.wav", cheer(rng))
    write("crowd.wav", murmur(rng))
    print("wrote the sounds into", HERE)


if __name__ == "__main__":
    main()
