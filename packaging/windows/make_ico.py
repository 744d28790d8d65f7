#!/usr/bin/env python3
"""Draws the program's icon from its SVG at the sizes Windows shows and packs them into one
.ico (each size as a PNG entry):  make_ico.py ICON.svg OUT.ico"""
import os
import struct
import subprocess
import sys
import tempfile

SIZES = [16, 24, 32, 48, 64, 256]


def main():
    svg, out = sys.argv[1:3]
    images = []
    with tempfile.TemporaryDirectory() as tmp:
        for size in SIZES:
            png = os.path.join(tmp, f"{size}.png")
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
            with open(png, "rb") as f:
                images.append((size, f.read()))
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for size, png in images:
        side = 0 if size >= 256 else size  # 0 stands for 256
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    with open(out + ".new", "wb") as f:
        f.write(header + entries + data)
    os.replace(out + ".new", out)


if __name__ == "__main__":
    main()
