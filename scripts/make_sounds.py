#!/usr/bin/env python3
"""Writes the match's sound effects into content/audio as 16-bit mono WAV files.

Every sound is synthesised here (sines, filtered noise, envelopes) from a fixed
seed, so running the script again gives the same bytes. Run it after changing a
sound: python3 scripts/make_sounds.py [output folder]
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def samples(seconds):
    return int(seconds * RATE)


def envelope(n, attack, decay_time):
    """Linear attack, then exponential decay with time constant decay_time (seconds)."""
    a = max(1, samples(attack))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            out.append(math.exp(-(i - a) / (decay_time * RATE)))
    return out


def lowpass(signal, cutoff):
    rc = 1.0 / (2 * math.pi * cutoff)
    alpha = (1.0 / RATE) / (rc + 1.0 / RATE)
    out, y = [], 0.0
    for x in signal:
        y += alpha * (x - y)
        out.append(y)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def sine(n, freq, phase=0.0):
    return [math.sin(phase + 2 * math.pi * freq * i / RATE) for i in range(n)]


def mix(*parts):
    n = max(len(p) for p, _ in parts)
    out = [0.0] * n
    for p, gain in parts:
        for i, x in enumerate(p):
            out[i] += gain * x
    return out


def shape(signal, env):
    return [x * e for x, e in zip(signal, env)]


def normalise(signal, peak):
    top = max(1e-9, max(abs(x) for x in signal))
    return [x * peak / top for x in signal]


def loopable(signal, fade_seconds):
    """Cross-fades the end into the start so the clip loops without a click."""
    f = samples(fade_seconds)
    body = signal[: len(signal) - f]
    tail = signal[len(signal) - f :]
    for i in range(f):
        t = i / f
        body[i] = body[i] * t + tail[i] * (1 - t)
    return body


def thock(rng, freq, seconds, brightness, peak):
    """A hit of two hard objects: a pitched body and a noise click."""
    n = samples(seconds)
    body = shape(sine(n, freq), envelope(n, 0.002, seconds / 5))
    over = shape(sine(n, freq * 2.7), envelope(n, 0.001, seconds / 9))
    click = shape(lowpass(noise(n, rng), brightness), envelope(n, 0.0005, 0.01))
    return normalise(mix((body, 1.0), (over, 0.35), (click, 0.8)), peak)


def ping(rng, freq, seconds, peak):
    """A metal post: a few inharmonic partials ringing out."""
    n = samples(seconds)
    parts = [(shape(sine(n, freq * r), envelope(n, 0.001, seconds / (3 + k))), 1.0 / (k + 1))
             for k, r in enumerate((1.0, 2.76, 5.40, 8.93))]
    click = shape(noise(n, rng), envelope(n, 0.0005, 0.004))
    return normalise(mix(*parts, (click, 0.3)), peak)


def crowd(rng, seconds, cutoff, swell_hz, peak):
    n = samples(seconds)
    base = lowpass(highpass(noise(n, rng), 200), cutoff)
    voices = lowpass(noise(n, rng), cutoff * 0.4)
    swell = [0.75 + 0.25 * math.sin(2 * math.pi * swell_hz * i / RATE) for i in range(n)]
    return normalise(shape(mix((base, 1.0), (voices, 0.6)), swell), peak)


def boo(rng, seconds, peak):
    n = samples(seconds)
    tones = []
    for k in range(6):
        f = rng.uniform(110, 170)
        vib = rng.uniform(3, 6)
        ph = 0.0
        tone = []
        for i in range(n):
            ph += 2 * math.pi * (f + 4 * math.sin(2 * math.pi * vib * i / RATE)) / RATE
            tone.append(math.sin(ph) + 0.4 * math.sin(2 * ph) + 0.2 * math.sin(3 * ph))
        tones.append((tone, 0.3))
    rumble = lowpass(noise(n, rng), 500)
    return normalise(mix(*tones, (rumble, 0.8)), peak)


def whistle(rng, blasts, peak):
    """A referee's pea whistle: a high tone warbled by the pea, in blasts."""
    out = []
    for length, gap in blasts:
        n = samples(length)
        ph = 0.0
        tone = []
        for i in range(n):
            warble = 1 + 0.06 * math.sin(2 * math.pi * 28 * i / RATE)
            ph += 2 * math.pi * 2900 * warble / RATE
            tone.append(math.sin(ph))
        breath = lowpass(noise(n, rng), 6000)
        env = [min(1.0, i / samples(0.02), (n - i) / samples(0.03)) for i in range(n)]
        out += shape(mix((tone, 1.0), (breath, 0.15)), env)
        out += [0.0] * samples(gap)
    return normalise(out, peak)


def horn(seconds, peak):
    n = samples(seconds)
    env = [min(1.0, i / samples(0.05), (n - i) / samples(0.2)) for i in range(n)]
    tone = mix((sine(n, 233), 1.0), (sine(n, 466), 0.5), (sine(n, 699), 0.3), (sine(n, 932), 0.2))
    return normalise(shape(tone, env), peak)


def write(folder, name, signal):
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, x)) * 32767)) for x in signal))


def sounds():
    rng = random.Random(20261230)
    out = {}
    for level, (peak, bright) in {"soft": (0.35, 1500), "medium": (0.6, 3500), "hard": (0.95, 8000)}.items():
        out["disc_disc_" + level] = thock(rng, 520, 0.18, bright, peak)
        out["disc_ball_" + level] = thock(rng, 380, 0.22, bright, peak)
        out["disc_wall_" + level] = thock(rng, 180, 0.25, bright * 0.6, peak)
        out["ball_post_" + level] = ping(rng, 1250, 0.6, peak)
    out["ball_bounce_1"] = thock(rng, 150, 0.2, 2500, 0.7)
    out["ball_bounce_2"] = thock(rng, 170, 0.2, 3000, 0.7)
    out["crowd_cheer_1"] = loopable(crowd(rng, 2.3, 2500, 0.7, 0.5), 0.3)
    out["crowd_cheer_2"] = loopable(crowd(rng, 2.3, 3200, 1.1, 0.5), 0.3)
    out["crowd_boo_1"] = loopable(boo(rng, 2.3, 0.55), 0.3)
    roar = crowd(rng, 2.5, 4500, 0.4, 0.9)
    rise = [min(1.0, i / samples(0.3)) * math.exp(-max(0, i - samples(0.8)) / (0.9 * RATE)) for i in range(len(roar))]
    out["goal_reaction_1"] = normalise(mix((shape(roar, rise), 1.0), (horn(1.2, 1.0), 0.5)), 0.95)
    out["goal_reaction_2"] = normalise(shape(crowd(rng, 2.5, 5000, 0.6, 0.9), rise), 0.9)
    out["whistle_kickoff"] = whistle(rng, [(0.55, 0.0)], 0.8)
    out["whistle_short"] = whistle(rng, [(0.2, 0.0)], 0.8)
    out["whistle_final"] = whistle(rng, [(0.35, 0.12), (0.35, 0.12), (0.9, 0.0)], 0.8)
    out["foul_whistle_1"] = whistle(rng, [(0.18, 0.08), (0.45, 0.0)], 0.85)
    out["foul_whistle_2"] = whistle(rng, [(0.6, 0.0)], 0.85)
    n = samples(0.05)
    out["ui_click"] = normalise(shape(mix((sine(n, 1800), 1.0), (noise(n, rng), 0.3)), envelope(n, 0.001, 0.01)), 0.5)
    # The room chat: a soft two-tone chime for a line, a low buzz for a refused one.
    n = samples(0.3)
    out["chat_message"] = normalise(shape(mix((sine(n, 988), 1.0), (sine(n, 1319), 0.6)), envelope(n, 0.005, 0.12)), 0.45)
    out["chat_error"] = normalise(shape(lowpass(mix((sine(n, 150), 1.0), (noise(n, rng), 0.2)), 900), envelope(n, 0.005, 0.1)), 0.6)
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "audio")
    os.makedirs(folder, exist_ok=True)
    for name, signal in sounds().items():
        write(folder, name, signal)


if __name__ == "__main__":
    main()
