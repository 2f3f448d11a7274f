#!/usr/bin/env python3
"""Draws the art marks of a vector picture with the art kit.

    tools/assemble/draw-art-marks.py IN.svg OUT.svg

Every mark <art kind="K" x="X" y="Y" size="S"/> (optional colour="#rrggbb",
flip="1" for a mirror image) becomes the kit's drawing of K at size S centred
on (X, Y), so each friend of the story is drawn by one function wherever it
appears. An unknown kind or a mark without its place stops with the file name.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402

MARK = re.compile(r"<art\b([^>]*?)/>")
ATTR = re.compile(r'([a-z]+)="([^"]*)"')


def drawn(mark, source):
    attrs = dict(ATTR.findall(mark.group(1)))
    try:
        kind, x, y, size = attrs["kind"], float(attrs["x"]), float(attrs["y"]), float(attrs["size"])
    except (KeyError, ValueError):
        raise SystemExit(f"{source}: an art mark needs kind, x, y and size: {mark.group(0)}")
    if kind not in art.KINDS:
        raise SystemExit(f"{source}: unknown art kind '{kind}'")
    mirror = " scale(-1 1)" if attrs.get("flip") in ("1", "true") else ""
    return f'<g transform="translate({x:g} {y:g}){mirror}">{art.draw(kind, size, attrs.get("colour"))}</g>'


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: draw-art-marks.py IN.svg OUT.svg")
    source, out = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    text = MARK.sub(lambda m: drawn(m, source), text)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
