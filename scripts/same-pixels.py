#!/usr/bin/env python3
"""Whether PNG pictures hold the same pixels, whatever their encoders made of the bytes (the
game's PNG writer may filter and deflate a frame differently from one build to another).
  same-pixels.py A.png B.png     the two pictures
  same-pixels.py DIR_A DIR_B     every *.png of DIR_A against the same name in DIR_B
Exit 0 when every pair decodes to the same size and the same 8-bit RGBA (RGB is read as
opaque RGBA), 1 otherwise, with a line for each pair that differs (its first differing pixel)."""
import os
import struct
import sys
import zlib


def unfilter(raw, width, height, channels):
    stride = width * channels
    out, prev = bytearray(), bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            line = bytearray((v + p) & 255 for v, p in zip(line, prev))
        elif kind == 3:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + (a + prev[i]) // 2) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b, c = prev[i], prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError(f"row {y} has filter {kind}")
        out += line
        prev = line
    return bytes(out)


def load(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body[:13])
        elif kind == b"IDAT":
            idat += body
    if not header:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("not 8-bit RGB or RGBA without interlacing")
    channels = 4 if colour == 6 else 3
    pixels = unfilter(zlib.decompress(idat), width, height, channels)
    if channels == 3:
        pixels = b"".join(pixels[i:i + 3] + b"\xff" for i in range(0, len(pixels), 3))
    return width, height, pixels


def compare(a, b):
    """None when the pictures hold the same pixels, else what differs."""
    try:
        wa, ha, pa = load(a)
        wb, hb, pb = load(b)
    except (OSError, ValueError, zlib.error) as e:
        return str(e)
    if (wa, ha) != (wb, hb):
        return f"sizes differ: {wa}x{ha} and {wb}x{hb}"
    if pa == pb:
        return None
    i = next(i for i in range(len(pa)) if pa[i] != pb[i]) // 4
    return f"pixel {i % wa},{i // wa} differs: {tuple(pa[i * 4:i * 4 + 4])} and {tuple(pb[i * 4:i * 4 + 4])}"


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    a, b = sys.argv[1], sys.argv[2]
    if os.path.isdir(a):
        pairs = [(os.path.join(a, n), os.path.join(b, n)) for n in sorted(os.listdir(a)) if n.endswith(".png")]
    else:
        pairs = [(a, b)]
    bad = 0
    for x, y in pairs:
        why = compare(x, y)
        if why:
            bad += 1
            print(f"same-pixels: {x} and {y}: {why}")
    print(f"same-pixels: {len(pairs) - bad} of {len(pairs)} pictures hold the same pixels")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
