#!/usr/bin/env python3
"""Compares two 8-bit RGBA PNG pictures of one size (the first frame of the game on two
systems): exit 0 when at most LIMIT percent of the pixels differ by more than 48 in a
channel and the first is more than its background (a quarter of a percent of it drawn), 1
otherwise.
  compare_png.py A.png B.png [LIMIT]"""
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
            if depth != 8 or colour != 6:
                raise SystemExit(f"compare_png: {path} is not 8-bit RGBA")
        elif kind == b"IDAT":
            idat += body
    raw, stride = zlib.decompress(idat), width * 4
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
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
    return width, height, b"".join(rows)


def main():
    a, b = load(sys.argv[1]), load(sys.argv[2])
    limit = float(sys.argv[3]) if len(sys.argv) > 3 else 1.0
    if a[:2] != b[:2]:
        print(f"compare_png: sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
        return 1
    pa, pb = a[2], b[2]
    pixels = a[0] * a[1]
    differ = sum(1 for i in range(0, len(pa), 4)
                 if max(abs(pa[i + k] - pb[i + k]) for k in range(3)) > 48)
    background = pa[0:3]
    drawn = sum(1 for i in range(0, len(pa), 4) if max(abs(pa[i + k] - background[k]) for k in range(3)) > 48)
    share = 100.0 * differ / pixels
    print(f"compare_png: {differ} of {pixels} pixels differ ({share:.2f} %), {drawn} drawn")
    return 0 if share <= limit and drawn > pixels // 400 else 1


if __name__ == "__main__":
    sys.exit(main())
