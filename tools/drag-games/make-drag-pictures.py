#!/usr/bin/env python3
"""Writes the vector pictures of the drag games (the festive table, the
painting, the balance, the collecting basket and the poem sheet) and the index
tiles of levels 1, 2, 4 and 11A. The build runs it when it is configured:

    make-drag-pictures.py PICTURE_DIR TILE_DIR

It draws with the assemble levels' kit (tools/assemble/art.py).
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "assemble"))
import art  # noqa: E402

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "drag-games")
TILES = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "drag-games-tiles")
LINE = "#4a3560"


def svg(w, h, inner, view=None):
    vb = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{vb}">'
            f'{inner}</svg>\n')


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name)
    if os.path.exists(path) and open(path, encoding="utf-8").read() == text:
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def centred(kind, size, colour=None, ghost=False):
    half = size / 2 + 4
    g = art.draw(kind, size, colour)
    style = ""
    cls = ""
    if ghost:
        style = ("<style>.ghost * { fill: #ffffff !important; fill-opacity: 0.6; stroke: #7b62a8 !important; "
                 "stroke-dasharray: 7 5; }</style>")
        cls = ' class="ghost"'
    return svg(size + 8, size + 8, f'{style}<g{cls} transform="translate({half} {half})">{g}</g>')


# ---- The festive table (level 1) ---------------------------------------------------

TABLE_ITEMS = [("cake", "#ffb0c8"), ("cup", "#5ab8ff"), ("apple", "#ff5a5a"), ("candy", "#ffb22e"),
               ("gift", "#7a6bff")]


def table_scene(w=1024, h=768):
    guests = ""
    for kind, x in (("hedgehog", 300), ("beaver", 512), ("penguin", 724)):
        guests += f'<g transform="translate({x} 250)">{art.draw(kind, 200)}</g>'
    garland = "".join(f'<path d="M{x} 40 l22 40 l22 -40 Z" fill="{c}" stroke="{LINE}" stroke-width="3"/>'
                      for x, c in zip(range(40, 1000, 70), ["#ff6f91", "#ffd93b", "#5ad16a", "#5ab8ff"] * 4))
    return svg(w, h,
               '<defs><linearGradient id="wall" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffe9c7"/>'
               '<stop offset="1" stop-color="#ffd6a0"/></linearGradient></defs>'
               f'<rect width="{w}" height="{h}" fill="url(#wall)"/>'
               '<path d="M0 40 Q512 90 1024 40" fill="none" stroke="#c0704a" stroke-width="4"/>' + garland +
               guests +
               # the table with its cloth, in the middle of the screen
               f'<rect x="90" y="330" width="844" height="210" rx="30" fill="#ffffff" stroke="{LINE}" stroke-width="5"/>'
               '<path d="M90 500 q35 40 70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0 t70 0" '
               f'fill="#ff9fbf" stroke="{LINE}" stroke-width="4"/>'
               f'<rect x="150" y="540" width="30" height="90" fill="#d98a4a" stroke="{LINE}" stroke-width="4"/>'
               f'<rect x="844" y="540" width="30" height="90" fill="#d98a4a" stroke="{LINE}" stroke-width="4"/>'
               # the shelf the items wait on
               f'<rect x="60" y="640" width="904" height="120" rx="24" fill="#c98a5a" stroke="{LINE}" stroke-width="5"/>')


def table_pictures():
    write(OUT, "table-backdrop.svg", table_scene())
    for kind, colour in TABLE_ITEMS:
        write(OUT, f"{kind}.svg", centred(kind, 96, colour))
        write(OUT, f"ghost-{kind}.svg", centred(kind, 104, colour, ghost=True))
    write(OUT, "cell.svg", svg(120, 110, f'<ellipse cx="60" cy="62" rx="56" ry="44" fill="#fff6e8" '
                                         f'stroke="{LINE}" stroke-width="4"/>'))
    write(OUT, "dot-on.svg", svg(40, 40, f'<g transform="translate(20 20)">{art.star(34, "#ffd93b")}</g>'))
    write(OUT, "dot-off.svg", svg(40, 40, f'<g transform="translate(20 20)">{art.star(34, "#e6dcef")}</g>'))
    write(OUT, "heart-on.svg", svg(44, 44, f'<g transform="translate(22 22)">{art.heart(40, "#ff4d6d")}</g>'))
    write(OUT, "heart-off.svg", svg(44, 44, f'<g transform="translate(22 22)">{art.heart(40, "#d8cfe6")}</g>'))


# ---- The painting (level 2) ----------------------------------------------------------
# The friend is drawn as white areas (tinted by the game) under an outline.

def paint_pictures():
    # areas, each in its own picture, white so the tint is its colour
    write(OUT, "paint-coat.svg", svg(240, 240, '<path d="M40 230 L60 40 Q120 0 180 40 L200 230 Z" fill="#ffffff"/>'))
    write(OUT, "paint-hat.svg", svg(200, 130, '<path d="M10 120 L190 120 L160 100 L130 10 L70 10 L40 100 Z" fill="#ffffff"/>'))
    write(OUT, "paint-flower.svg", svg(140, 140, "".join(
        f'<circle cx="{70 + 34 * dx}" cy="{70 + 34 * dy}" r="30" fill="#ffffff"/>'
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))))
    write(OUT, "paint-balloon.svg", svg(140, 170, '<ellipse cx="70" cy="75" rx="62" ry="72" fill="#ffffff"/>'
                                                  '<path d="M60 145 L80 145 L70 165 Z" fill="#ffffff"/>'))
    # the outline over the areas: the friend's face, paws, the coat's buttons, the flower's heart, strings
    o = f'fill="none" stroke="{LINE}" stroke-width="6" stroke-linejoin="round" stroke-linecap="round"'
    friend = (
        # coat (centre 512, 420)
        f'<path d="M432 530 L452 340 Q512 300 572 340 L592 530 Z" {o}/>'
        f'<circle cx="512" cy="400" r="9" fill="{LINE}"/><circle cx="512" cy="450" r="9" fill="{LINE}"/>'
        f'<circle cx="512" cy="500" r="9" fill="{LINE}"/>'
        # head
        f'<circle cx="512" cy="260" r="80" fill="#ffe2c8" stroke="{LINE}" stroke-width="6"/>'
        f'<circle cx="485" cy="250" r="9" fill="{LINE}"/><circle cx="539" cy="250" r="9" fill="{LINE}"/>'
        f'<circle cx="512" cy="275" r="11" fill="{LINE}"/>'
        f'<path d="M488 300 Q512 318 536 300" {o}/>'
        f'<circle cx="468" cy="285" r="12" fill="#ffb3c7"/><circle cx="556" cy="285" r="12" fill="#ffb3c7"/>'
        # hat (centre 512, 150)
        f'<path d="M422 205 L602 205 L572 185 L542 95 L482 95 L452 185 Z" {o}/>'
        # paws and feet
        f'<circle cx="425" cy="480" r="24" fill="#ffe2c8" stroke="{LINE}" stroke-width="6"/>'
        f'<circle cx="599" cy="480" r="24" fill="#ffe2c8" stroke="{LINE}" stroke-width="6"/>'
        f'<ellipse cx="470" cy="545" rx="36" ry="18" fill="#9a6a4a" stroke="{LINE}" stroke-width="6"/>'
        f'<ellipse cx="554" cy="545" rx="36" ry="18" fill="#9a6a4a" stroke="{LINE}" stroke-width="6"/>'
        # flower on its stem (centre 300, 330), held by the left paw
        f'<path d="M300 400 Q320 450 420 475" {o}/>'
        + "".join(f'<circle cx="{300 + 34 * dx}" cy="{330 + 34 * dy}" r="30" {o}/>'
                  for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7)))
        + f'<circle cx="300" cy="330" r="26" fill="#ffd93b" stroke="{LINE}" stroke-width="6"/>'
        # balloon (centre 730, 250) on its string to the right paw
        f'<ellipse cx="730" cy="240" rx="62" ry="72" {o}/>'
        f'<path d="M720 310 L740 310 L730 330 Z" {o}/>'
        f'<path d="M730 330 Q700 420 605 470" {o}/>'
        f'<path d="M700 200 Q710 185 725 182" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    write(OUT, "paint-outline.svg", svg(1024, 640, friend))
    write(OUT, "paint-backdrop.svg", svg(1024, 768,
        '<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe8ff"/>'
        '<stop offset="1" stop-color="#f2fbff"/></linearGradient></defs>'
        '<rect width="1024" height="768" fill="url(#sky)"/>'
        '<path d="M0 560 Q256 520 512 560 T1024 560 V768 H0 Z" fill="#a6e08a"/>'
        '<rect x="40" y="600" width="944" height="150" rx="30" fill="#fff8ec" stroke="#4a3560" stroke-width="5"/>'))
    # the palette blobs: a drop of paint, white (the tint is its colour)
    write(OUT, "paint-blob.svg", svg(110, 110, '<path d="M55 8 C80 8 102 30 100 58 C98 88 72 104 50 102 '
                                               'C22 100 6 78 10 52 C14 26 30 8 55 8 Z" fill="#ffffff"/>'))
    write(OUT, "paint-blob-rim.svg", svg(110, 110, '<path d="M55 8 C80 8 102 30 100 58 C98 88 72 104 50 102 '
                                                   'C22 100 6 78 10 52 C14 26 30 8 55 8 Z" fill="none" '
                                                   f'stroke="{LINE}" stroke-width="5"/>'
                                                   '<path d="M34 36 Q42 24 56 22" fill="none" stroke="#ffffff" '
                                                   'stroke-width="7" stroke-linecap="round" opacity="0.8"/>'))


# ---- The balance (demo) ---------------------------------------------------------------

def balance_pictures():
    write(OUT, "balance-backdrop.svg", svg(1024, 768,
        '<rect width="1024" height="768" fill="#e8f4ff"/>'
        '<path d="M0 600 Q512 560 1024 600 V768 H0 Z" fill="#c8e6a0"/>'
        f'<rect x="60" y="610" width="904" height="130" rx="26" fill="#d9a06a" stroke="{LINE}" stroke-width="5"/>'))
    write(OUT, "balance-stand.svg", svg(120, 330,
        f'<rect x="48" y="20" width="24" height="270" rx="10" fill="#b07a4a" stroke="{LINE}" stroke-width="5"/>'
        f'<path d="M10 320 L110 320 L80 280 L40 280 Z" fill="#8a5a3a" stroke="{LINE}" stroke-width="5"/>'
        f'<circle cx="60" cy="24" r="18" fill="#ffd93b" stroke="{LINE}" stroke-width="5"/>'))
    write(OUT, "balance-beam.svg", svg(620, 40,
        f'<rect x="4" y="8" width="612" height="24" rx="12" fill="#ffb24a" stroke="{LINE}" stroke-width="5"/>'))
    write(OUT, "balance-pan.svg", svg(260, 200,
        f'<path d="M130 6 L20 150 M130 6 L240 150" stroke="{LINE}" stroke-width="4" fill="none"/>'
        f'<path d="M8 150 L252 150 Q240 196 130 196 Q20 196 8 150 Z" fill="#8fd0ff" stroke="{LINE}" stroke-width="5"/>'))
    write(OUT, "weight.svg", svg(110, 100,
        f'<path d="M20 96 L90 96 L78 30 L32 30 Z" fill="#7d8aa8" stroke="{LINE}" stroke-width="5" stroke-linejoin="round"/>'
        f'<circle cx="55" cy="20" r="13" fill="none" stroke="{LINE}" stroke-width="6"/>'
        f'<circle cx="44" cy="58" r="6" fill="#ffffff"/><circle cx="66" cy="58" r="6" fill="#ffffff"/>'
        f'<path d="M44 74 Q55 82 66 74" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'))
    write(OUT, "weight-slot.svg", svg(110, 100, '<rect x="6" y="6" width="98" height="88" rx="16" fill="#ffffff" '
                                                'fill-opacity="0.5" stroke="#7b62a8" stroke-dasharray="7 5" stroke-width="3"/>'))
    write(OUT, "bar-on.svg", svg(30, 30, f'<rect x="3" y="3" width="24" height="24" rx="6" fill="#7d8aa8" stroke="{LINE}" stroke-width="3"/>'))
    write(OUT, "bar-off.svg", svg(30, 30, '<rect x="3" y="3" width="24" height="24" rx="6" fill="#ffffff" stroke="#b8aacb" stroke-width="3"/>'))


# ---- The collecting basket (demo) -------------------------------------------------------

COLLECT = [("apple", "#ff5a5a"), ("mushroom", "#e0483c"), ("flower", "#ff8ad0")]


def collect_pictures():
    write(OUT, "collect-backdrop.svg", svg(1024, 768,
        '<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c9f0ff"/>'
        '<stop offset="1" stop-color="#f4fff0"/></linearGradient></defs>'
        '<rect width="1024" height="768" fill="url(#g)"/>'
        '<path d="M0 430 Q256 390 512 430 T1024 430 V768 H0 Z" fill="#9ad67a"/>'
        f'<g transform="translate(860 300)">{art.draw("tree", 260)}</g>'
        f'<rect x="150" y="40" width="724" height="100" rx="30" fill="#fff8ec" stroke="{LINE}" stroke-width="5"/>'))
    write(OUT, "basket.svg", svg(460, 240,
        f'<path d="M20 60 L440 60 L400 230 L60 230 Z" fill="#e0a060" stroke="{LINE}" stroke-width="6" stroke-linejoin="round"/>'
        f'<path d="M40 110 H420 M50 160 H410" stroke="#b0703a" stroke-width="6"/>'
        f'<rect x="10" y="40" width="440" height="30" rx="14" fill="#c98a4a" stroke="{LINE}" stroke-width="6"/>'))
    # their own names: the festive table draws an apple of its own size
    for kind, colour in COLLECT:
        write(OUT, f"collect-{kind}.svg", centred(kind, 90, colour))


# ---- The poem sheet (level 4) -----------------------------------------------------------

def poem_pictures():
    write(OUT, "poem-sheet.svg", svg(760, 600,
        f'<rect x="6" y="6" width="748" height="588" rx="18" fill="#fffdf4" stroke="{LINE}" stroke-width="5"/>'
        + "".join(f'<path d="M40 {70 + 130 * i} H720" stroke="#c9dcff" stroke-width="3"/>' for i in range(4))
        + f'<g transform="translate(700 540)">{art.draw("penguin", 80)}</g>'))
    # the poem put together, shown when the last fragment is home: the strips
    # in their places; the words are the fragments' own, which stay to be read
    lines = ""
    for i in range(8):
        x, y = 215 + 330 * (i % 2), 105 + 130 * (i // 2)
        lines += (f'<rect x="{x - 150}" y="{y - 50}" width="300" height="100" rx="16" fill="#fff3c8" '
                  'stroke="#b08a3a" stroke-width="4"/>')
    write(OUT, "poem-whole.svg", svg(760, 600, lines))
    write(OUT, "word-strip.svg", svg(310, 110,
        '<rect x="5" y="5" width="300" height="100" rx="16" fill="#fff3c8" stroke="#b08a3a" stroke-width="4"/>'))


# ---- Index tiles ------------------------------------------------------------------------

def tile(inner, bg):
    return svg(176, 132, f'<rect width="176" height="132" rx="14" fill="{bg}"/>{inner}')


def tiles():
    write(TILES, "pic-1.svg", tile(
        '<rect x="12" y="70" width="152" height="40" rx="8" fill="#ffffff" stroke="#4a3560" stroke-width="3"/>'
        f'<g transform="translate(50 52)">{art.draw("hedgehog", 56)}</g>'
        f'<g transform="translate(126 52)">{art.draw("penguin", 56)}</g>'
        f'<g transform="translate(88 66)">{art.draw("cake", 46)}</g>', "#ffd6a0"))
    write(TILES, "pic-2.svg", tile(
        f'<g transform="translate(60 70)">{art.draw("hedgehog", 90)}</g>'
        '<path d="M110 40 C130 30 160 45 150 70 C140 95 110 90 108 70 Z" fill="#ff5a5a" stroke="#4a3560" stroke-width="3"/>'
        '<path d="M130 80 C150 75 165 95 150 110 C135 120 118 108 124 92 Z" fill="#5ab8ff" stroke="#4a3560" stroke-width="3"/>',
        "#bfe8ff"))
    write(TILES, "pic-4.svg", tile(
        '<rect x="24" y="14" width="128" height="104" rx="8" fill="#ffffff" stroke="#4a3560" stroke-width="3"/>'
        + "".join(f'<rect x="36" y="{28 + 22 * i}" width="{100 - 14 * (i % 2)}" height="10" rx="5" fill="#7b62a8"/>'
                  for i in range(4))
        + f'<g transform="translate(150 96)">{art.draw("penguin", 50)}</g>', "#e6dcff"))
    write(TILES, "pic-11A.svg", tile(
        '<path d="M0 80 Q44 60 88 80 T176 80 V132 H0 Z" fill="#8a4a2a"/>'
        '<path d="M0 100 Q44 84 88 100 T176 100 V132 H0 Z" fill="#6a3418"/>'
        f'<g transform="translate(70 78)">{art.draw("hedgehog", 46)}</g>'
        f'<g transform="translate(136 34)">{art.draw("balloon", 44, "#ff6f91")}</g>', "#bfe0ff"))


if __name__ == "__main__":
    table_pictures()
    paint_pictures()
    balance_pictures()
    collect_pictures()
    poem_pictures()
    tiles()
