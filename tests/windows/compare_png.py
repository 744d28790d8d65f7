#!/usr/bin/env python3
"""Compares two 8-bit RGB or RGBA PNG pictures of one size (the first frame of the game on two
systems): exit 0 when at most LIMIT percent of the pixels differ by more than 48 in a
channel and the first is more than its background (a quarter of a percent of it drawn), 1
otherwise.
  compare_png.py A.png B.png [LIMIT [ROWS]]
ROWS limits the comparison to bands of rows, as "0-100,250-740" (what moves at random, as
the title's colours, is left out)."""
import struct
import sys
import zlib


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"compare_png: {path} is not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f"compare_png: {path} is not 8-bit RGB or RGBA")
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    pixels = b"".join(rows)
    if channels == 4:  # the colour of each pixel, without its alpha
        pixels = bytes(b for i, b in enumerate(pixels) if i % 4 != 3)
    return width, height, pixels


def main():
    a, b = load(sys.argv[1]), load(sys.argv[2])
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    if a[:2] != b[:2]:
        print(f"compare_png: sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1
    pa, pb = a[2], b[2]
    stride = a[0] * 3
    bands = [(0, a[1])]
    if len(sys.argv) > 4:
        bands = [tuple(int(v) for v in band.split("-")) for band in sys.argv[4].split(",")]
    rows = [y for lo, hi in bands for y in range(max(lo, 0), min(hi, a[1]))]
    pixels = len(rows) * a[0]
    differ = sum(1 for y in rows for i in range(y * stride, (y + 1) * stride, 3)
                 if max(abs(pa[i + k] - pb[i + k]) for k in range(3)) > 48)
    background = pa[0:3]
    drawn = sum(1 for i in range(0, len(pa), 3) if max(abs(pa[i + k] - background[k]) for k in range(3)) > 48)
    share = 100.0 * differ / pixels
    print(f"compare_png: {differ} of {pixels} pixels differ ({share:.2f} %), {drawn} drawn")
    return 0 if share <= limit and drawn > pixels // 400 else 1


if __name__ == "__main__":
    sys.exit(main())
