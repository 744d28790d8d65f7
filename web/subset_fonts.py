#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters it can show, for the browser build.

The characters are those of every string table (with their upper- and lower-case forms, as
labels change case), every character outside ASCII that the game's sources write
(the icon glyphs, the operator signs) and all of printable ASCII (numbers, answers, the
tester overlay). Each font keeps only the characters it has of that set.

    subset_fonts.py SOURCE_DIR NPM_ASSETS OUT_DIR

writes OUT_DIR/usr/share/fonts/... and OUT_DIR/share/numerate/fonts/... at the paths the
game looks for them (a program with no folder of its own finds its assets in /share/numerate), and
OUT_DIR/characters.txt. The CJK collection keeps its face order (Japanese first, simplified
Chinese third), so the same face indexes open the same faces.
"""

import os
import re
import sys
import xml.etree.ElementTree as ET

import logging

from fontTools import subset
from fontTools.ttLib import TTCollection, TTFont

GAME_SOURCE_FOLDERS = ["app", "core", "drill", "history", "i18n", "persist", "scene", "services", "stats", "ui", "platform"]
ESCAPE = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")

# (path under /usr/share/fonts, face indexes to keep or None for a single-face file)
SYSTEM_FONTS = [
    ("opentype/inter/Inter-Regular.otf", None),
    ("truetype/dejavu/DejaVuSans.ttf", None),
    ("opentype/noto/NotoSansCJK-Regular.ttc", 3),  # faces 0..2: JP, KR, SC
]
# Faces of a collection that no language of the game uses keep ASCII only (the Korean face
# stays in its place so that the faces after it keep their indexes).
UNUSED_FACES = {"opentype/noto/NotoSansCJK-Regular.ttc": {1}}


def table_characters(folder):
    chars = set()
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".xml"):
            continue
        root = ET.parse(os.path.join(folder, name)).getroot()
        for node in root.iter():
            for text in (node.text, node.tail, *node.attrib.values()):
                if text:
                    chars.update(text)
    return chars


def source_characters(source_dir):
    chars = set()
    for folder in GAME_SOURCE_FOLDERS:
        for base, _, files in os.walk(os.path.join(source_dir, folder)):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(base, name), encoding="utf-8") as f:
                    text = f.read()
                chars.update(c for c in text if ord(c) > 0x7E)
                for m in ESCAPE.finditer(text):
                    chars.add(chr(int(m.group(1) or m.group(2), 16)))
    return chars


def with_cases(chars):
    out = set(chars)
    for c in chars:
        for other in (c.upper(), c.lower()):
            if len(other) == 1:
                out.add(other)
    return out


def options():
    opts = subset.Options()
    opts.layout_features = ["*"]
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.glyph_names = False
    opts.hinting = True
    return opts


def subset_font(font, codepoints):
    sub = subset.Subsetter(options())
    sub.populate(unicodes=codepoints)
    sub.subset(font)
    return font


def main():
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # tables it drops (FFTM) are not needed
    source_dir, npm_assets, out_dir = sys.argv[1:4]
    chars = with_cases(table_characters(os.path.join(source_dir, "assets", "strings")))
    chars |= source_characters(source_dir)
    chars |= {chr(c) for c in range(0x20, 0x7F)}
    chars.discard("\n")
    codepoints = sorted(ord(c) for c in chars if ord(c) >= 0x20)
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "characters.txt"), "w", encoding="utf-8") as f:
        f.write("".join(chr(c) for c in codepoints) + "\n")

    for rel, faces in SYSTEM_FONTS:
        src = os.path.join("/usr/share/fonts", rel)
        if not os.path.isfile(src):
            print(f"subset_fonts: {src} is missing; the page goes without it")
            continue
        dst = os.path.join(out_dir, "usr", "share", "fonts", rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if faces is None:
            subset_font(TTFont(src), codepoints).save(dst)
        else:
            collection = TTCollection()
            ascii_only = [c for c in codepoints if c < 0x80]
            unused = UNUSED_FACES.get(rel, set())
            collection.fonts = [subset_font(TTFont(src, fontNumber=i), ascii_only if i in unused else codepoints)
                                for i in range(faces)]
            collection.save(dst)
        print(f"subset_fonts: {rel}: {os.path.getsize(src) // 1024} KiB -> {os.path.getsize(dst) // 1024} KiB")

    icons = os.path.join(npm_assets, "fonts", "icons-solid.ttf")
    dst = os.path.join(out_dir, "share", "numerate", "fonts", "icons-solid.ttf")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    private = [c for c in codepoints if 0xF000 <= c <= 0xF8FF]
    subset_font(TTFont(icons), private).save(dst)
    print(f"subset_fonts: icons: {os.path.getsize(icons) // 1024} KiB -> {os.path.getsize(dst) // 1024} KiB "
          f"({len(private)} glyphs)")


if __name__ == "__main__":
    main()
