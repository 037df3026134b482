#!/usr/bin/env python3
"""Draws the seed tournaments' pictures (content/server/tournament_images/*.png): a pitch
under a night sky in the tournament's colours, a cup and the disc. Run it again after a
change; the files are plain RGBA PNGs of 320x180."""
import math
import os
import struct
import sys
import zlib

W, H = 320, 180

PICTURES = {
    "weekend-knockout.png": ((20, 40, 90), (242, 183, 5), (200, 30, 30)),
    "duo-league.png": ((60, 20, 80), (230, 230, 240), (30, 120, 220)),
    "second-chance.png": ((10, 60, 60), (205, 127, 50), (240, 240, 240)),
    "arena-night.png": ((30, 10, 10), (240, 200, 60), (250, 90, 20)),
    # The two-phone script's cup (tests/scripts/tournament_match/tournament_images).
    "loopback-cup.png": ((20, 40, 90), (242, 183, 5), (30, 160, 80)),
}


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def inside_cup(x, y):
    # The cup: a bowl, a stem and a foot, centred at x = 160.
    cx = 160
    if 40 <= y <= 100:
        half = 34 - (y - 40) * 0.35
        if y > 80:
            half = 27 - (y - 80) * 0.9
        if abs(x - cx) <= half:
            return True
    # The handles: rings either side of the bowl.
    for side in (-1, 1):
        hx, hy = cx + side * 38, 62
        d = math.hypot(x - hx, y - hy)
        if 8 <= d <= 13 and (x - hx) * side > -2:
            return True
    if 100 <= y <= 120 and abs(x - cx) <= 5:
        return True
    if 120 <= y <= 132 and abs(x - cx) <= 22 - (132 - y) * 0.6:
        return True
    return False


def pixel(x, y, sky, gold, disc):
    horizon = 118
    if y < horizon:
        c = mix(sky, (0, 0, 0), y / horizon * 0.5)
        # A few stars.
        if (x * 7919 + y * 104729) % 1013 == 0:
            c = (255, 255, 230)
    else:
        stripe = ((x + (y - horizon) * 2) // 32) % 2
        c = (40, 140, 60) if stripe else (34, 122, 52)
        c = mix(c, (10, 40, 15), (y - horizon) / (H - horizon) * 0.4)
    if inside_cup(x, y):
        shine = max(0.0, 1 - abs(x - 150) / 40)
        c = mix(gold, (255, 255, 255), shine * 0.35)
    # The disc before the cup's foot, with a white rim.
    d = math.hypot(x - 222, (y - 150) * 1.8)
    if d <= 22:
        c = (250, 250, 250) if d > 18 else mix(disc, (0, 0, 0), d / 60)
    return c + (255,)


def png(rows):
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    """tournament_images.py [FOLDER [NAME...]]: the named pictures (all by default) into FOLDER."""
    names = sys.argv[2:] or [n for n in PICTURES if n != "loopback-cup.png"]
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "content", "server",
                                                             "tournament_images")
    os.makedirs(out, exist_ok=True)
    for name in names:
        sky, gold, disc = PICTURES[name]
        rows = [[pixel(x, y, sky, gold, disc) for x in range(W)] for y in range(H)]
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
