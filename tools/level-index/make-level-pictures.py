#!/usr/bin/env python3
"""Writes the placeholder level pictures of the level index.

One 4:3 card per level (176 by 132 pixels), drawn as a small vector scene on a
background colour of its own, so neighbouring tiles never look alike. A
level's real picture replaces its card when the level's mini-game lands.

    tools/level-index/make-level-pictures.py [OUT_DIR]

OUT_DIR defaults to content/picture-folders/index-items; the files are named after
the level table's picture names ("pic-1A.svg", "tetris-3.svg", ...).
"""
import colorsys
import os
import sys

W, H = 176, 132

MAIN = "0A 1 1A 1B 2 2A 2B 3 3A 4 4A 4B 5 5A 5B 6 6A 6B 7 7A 8 8A 9 9A 9B 10 10A 10B 11 11A 12 12B".split()


def hsl(h, s, l):
    r, g, b = colorsys.hls_to_rgb((h % 360) / 360.0, l, s)
    return "#%02x%02x%02x" % (round(r * 255), round(g * 255), round(b * 255))


# ---- motifs: each draws into the card, given the card's hue ------------------

def sun(h):
    return ('<circle cx="138" cy="34" r="18" fill="#ffd83a" stroke="#f29a00" stroke-width="3"/>'
            '<circle cx="132" cy="31" r="2.5" fill="#7a4a00"/><circle cx="144" cy="31" r="2.5" fill="#7a4a00"/>'
            '<path d="M131 39 Q138 45 145 39" fill="none" stroke="#7a4a00" stroke-width="2" stroke-linecap="round"/>')


def moon(h):
    return ('<circle cx="140" cy="32" r="16" fill="#fff6c4"/>'
            '<circle cx="148" cy="26" r="14" fill="%s"/>' % hsl(h, 0.55, 0.35) +
            '<circle cx="30" cy="22" r="2" fill="#ffffff"/><circle cx="60" cy="40" r="1.6" fill="#ffffff"/>'
            '<circle cx="100" cy="18" r="1.8" fill="#ffffff"/>')


def clouds(h):
    return ('<g fill="#ffffff" fill-opacity="0.9">'
            '<ellipse cx="40" cy="30" rx="22" ry="10"/><ellipse cx="54" cy="24" rx="14" ry="10"/>'
            '<ellipse cx="128" cy="40" rx="20" ry="8"/><ellipse cx="140" cy="35" rx="12" ry="8"/></g>')


def rainbow(h):
    cols = ["#ff5a5a", "#ffa23a", "#ffe13a", "#5ad16a", "#4aa8ff", "#9a6aff"]
    out = ""
    for i, c in enumerate(cols):
        r = 62 - i * 7
        out += '<path d="M%d 110 A%d %d 0 0 1 %d 110" fill="none" stroke="%s" stroke-width="7"/>' % (
            88 - r, r, r, 88 + r, c)
    return out


SKIES = [sun, clouds, moon, rainbow]


def hills(h):
    return ('<path d="M0 100 Q44 70 88 96 T176 90 V132 H0 Z" fill="%s"/>' % hsl(h + 120, 0.55, 0.45) +
            '<path d="M0 112 Q60 92 120 110 T176 106 V132 H0 Z" fill="%s"/>' % hsl(h + 100, 0.6, 0.36))


def house(h):
    return (hills(h) +
            '<rect x="62" y="64" width="52" height="40" fill="#fff1d6" stroke="#8a4f1c" stroke-width="3"/>'
            '<path d="M54 66 L88 40 L122 66 Z" fill="#e0483c" stroke="#8a4f1c" stroke-width="3" stroke-linejoin="round"/>'
            '<rect x="80" y="80" width="16" height="24" fill="#8a4f1c"/>'
            '<rect x="68" y="72" width="10" height="10" fill="#7fd6ff" stroke="#8a4f1c" stroke-width="2"/>')


def tree(h):
    return (hills(h) +
            '<rect x="82" y="70" width="12" height="36" fill="#8a4f1c"/>'
            '<circle cx="88" cy="58" r="26" fill="#3aa84a"/><circle cx="74" cy="66" r="14" fill="#4cc25a"/>'
            '<circle cx="104" cy="64" r="14" fill="#2f9140"/>'
            '<circle cx="78" cy="52" r="4" fill="#ff4a4a"/><circle cx="98" cy="58" r="4" fill="#ff4a4a"/>'
            '<circle cx="86" cy="70" r="4" fill="#ff4a4a"/>')


def balloons(h):
    out = ""
    for i, (x, c) in enumerate([(56, "#ff5a7a"), (88, "#ffd23a"), (120, "#5ab8ff")]):
        y = 56 + (i % 2) * 10
        out += ('<path d="M%d %d Q%d %d 88 118" fill="none" stroke="#5a3a1a" stroke-width="1.5"/>' % (x, y + 20, x, y + 50) +
                '<ellipse cx="%d" cy="%d" rx="16" ry="20" fill="%s"/>' % (x, y, c) +
                '<ellipse cx="%d" cy="%d" rx="4" ry="6" fill="#ffffff" fill-opacity="0.6"/>' % (x - 6, y - 7))
    return out


def cake(h):
    return ('<rect x="44" y="78" width="88" height="34" rx="6" fill="#ffb0c8" stroke="#a8406a" stroke-width="3"/>'
            '<rect x="56" y="56" width="64" height="24" rx="6" fill="#fff1f6" stroke="#a8406a" stroke-width="3"/>'
            '<path d="M44 90 Q55 98 66 90 T88 90 T110 90 T132 90" fill="none" stroke="#ffffff" stroke-width="4"/>'
            '<rect x="85" y="38" width="6" height="18" fill="#5ab8ff"/>'
            '<path d="M88 26 Q94 34 88 38 Q82 34 88 26 Z" fill="#ffb000"/>')


def fish(h):
    return ('<path d="M0 92 Q22 86 44 92 T88 92 T132 92 T176 92 V132 H0 Z" fill="#3a8ae0"/>'
            '<path d="M60 70 Q88 46 116 70 Q88 94 60 70 Z" fill="#ff9a3a" stroke="#b85a10" stroke-width="3"/>'
            '<path d="M116 70 L136 56 L136 84 Z" fill="#ff9a3a" stroke="#b85a10" stroke-width="3" stroke-linejoin="round"/>'
            '<circle cx="74" cy="66" r="4" fill="#2a1a0a"/>'
            '<circle cx="44" cy="54" r="5" fill="none" stroke="#ffffff" stroke-width="2"/>'
            '<circle cx="36" cy="40" r="3" fill="none" stroke="#ffffff" stroke-width="2"/>')


def flowers(h):
    out = hills(h)
    for i, x in enumerate([40, 88, 136]):
        c = hsl(h + 180 + i * 50, 0.8, 0.6)
        out += '<rect x="%d" y="76" width="4" height="30" fill="#2f9140"/>' % (x - 2)
        for dx, dy in [(0, -10), (10, 0), (0, 10), (-10, 0)]:
            out += '<circle cx="%d" cy="%d" r="8" fill="%s"/>' % (x + dx, 70 + dy, c)
        out += '<circle cx="%d" cy="70" r="6" fill="#ffd83a"/>' % x
    return out


def boat(h):
    return ('<path d="M0 96 Q22 90 44 96 T88 96 T132 96 T176 96 V132 H0 Z" fill="#3a8ae0"/>'
            '<path d="M52 90 H124 L112 108 H64 Z" fill="#b85a10" stroke="#6a3008" stroke-width="3" stroke-linejoin="round"/>'
            '<rect x="86" y="40" width="4" height="50" fill="#6a3008"/>'
            '<path d="M92 42 L124 84 H92 Z" fill="#ffffff" stroke="#a0a0a0" stroke-width="2"/>'
            '<path d="M84 50 L60 84 H84 Z" fill="#ff5a5a"/>')


def car(h):
    return ('<rect x="0" y="104" width="176" height="28" fill="#6a6a7a"/>'
            '<rect x="10" y="116" width="20" height="4" fill="#ffffff"/><rect x="70" y="116" width="20" height="4" fill="#ffffff"/>'
            '<rect x="130" y="116" width="20" height="4" fill="#ffffff"/>'
            '<path d="M44 98 V80 Q48 72 60 72 L72 56 H108 L122 72 Q134 74 134 84 V98 Z" fill="%s" stroke="#2a2a3a" stroke-width="3"/>' % hsl(h + 200, 0.75, 0.5) +
            '<path d="M76 60 H104 L114 72 H68 Z" fill="#bfe8ff"/>'
            '<circle cx="64" cy="100" r="10" fill="#2a2a3a"/><circle cx="114" cy="100" r="10" fill="#2a2a3a"/>'
            '<circle cx="64" cy="100" r="4" fill="#d0d0d0"/><circle cx="114" cy="100" r="4" fill="#d0d0d0"/>')


def snowman(h):
    return ('<path d="M0 104 Q88 92 176 104 V132 H0 Z" fill="#ffffff"/>'
            '<circle cx="88" cy="92" r="22" fill="#ffffff" stroke="#a8c8e8" stroke-width="2"/>'
            '<circle cx="88" cy="58" r="15" fill="#ffffff" stroke="#a8c8e8" stroke-width="2"/>'
            '<circle cx="83" cy="55" r="2" fill="#2a2a3a"/><circle cx="93" cy="55" r="2" fill="#2a2a3a"/>'
            '<path d="M88 60 L100 63 L88 64 Z" fill="#ff8a1a"/>'
            '<rect x="76" y="36" width="24" height="8" fill="#2a2a3a"/><rect x="80" y="22" width="16" height="16" fill="#2a2a3a"/>')


GROUNDS = [house, tree, balloons, cake, fish, flowers, boat, car, snowman]


def card(h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n' % (W, H, W, H) +
            '  <defs>\n'
            '    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">\n'
            '      <stop offset="0" stop-color="%s"/>\n' % hsl(h, 0.7, 0.72) +
            '      <stop offset="1" stop-color="%s"/>\n' % hsl(h, 0.65, 0.5) +
            '    </linearGradient>\n'
            '    <clipPath id="round"><rect width="%d" height="%d" rx="14"/></clipPath>\n' % (W, H) +
            '  </defs>\n'
            '  <g clip-path="url(#round)">\n'
            '    <rect width="%d" height="%d" fill="url(#sky)"/>\n' % (W, H) +
            '    ' + body + '\n'
            '  </g>\n'
            '</svg>\n')


# ---- side lines: the line's own motif, one more piece per level ---------------

def tetris_blocks(h, n):
    cols = ["#ff5a5a", "#ffd23a", "#5ad16a", "#4aa8ff", "#b07aff"]
    out = ""
    cells = [(1, 5), (2, 5), (3, 5), (3, 4), (5, 5), (6, 5), (6, 4), (7, 5), (4, 3), (4, 4), (5, 4), (2, 4),
             (6, 3), (1, 4), (7, 4)]
    for k, (cx, cy) in enumerate(cells[: 3 * n]):
        out += '<rect x="%d" y="%d" width="18" height="18" rx="3" fill="%s" stroke="#2a2a3a" stroke-width="2"/>' % (
            12 + cx * 19, cy * 19 + 10, cols[(k // 3) % 5])
    return out


def puzzle_pieces(h, n):
    out = ""
    for k in range(n):
        x, y = 20 + (k % 3) * 50, 24 + (k // 3) * 50
        c = hsl(h + 40 + k * 70, 0.8, 0.58)
        out += ('<path d="M%d %d h14 a7 7 0 1 1 12 0 h14 v14 a7 7 0 1 1 0 12 v14 h-40 Z" fill="%s" '
                'stroke="#2a2a3a" stroke-width="2.5" stroke-linejoin="round"/>' % (x, y, c))
    return out


def memory_cards(h, n):
    out = ""
    for k in range(2 * n if n < 4 else 8):
        x, y = 16 + (k % 4) * 38, 20 + (k // 4) * 50
        face = k % 2 == 0
        out += '<rect x="%d" y="%d" width="30" height="42" rx="5" fill="%s" stroke="#2a2a3a" stroke-width="2"/>' % (
            x, y, "#ffffff" if face else hsl(h + 180, 0.6, 0.45))
        if face:
            out += '<circle cx="%d" cy="%d" r="8" fill="%s"/>' % (x + 15, y + 21, hsl(h + k * 45, 0.85, 0.55))
        else:
            out += '<path d="M%d %d l6 -8 l6 8 l-6 8 Z" fill="#ffffff" fill-opacity="0.7"/>' % (x + 9, y + 21)
    return out


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    written = 0
    for i, suffix in enumerate(MAIN):
        h = (i * 137.5 + 190) % 360
        body = SKIES[i % len(SKIES)](h) + GROUNDS[i % len(GROUNDS)](h)
        with open(os.path.join(out_dir, "pic-%s.svg" % suffix), "w") as f:
            f.write(card(h, body))
        written += 1
    for line, draw, base in (("tetris", tetris_blocks, 20), ("puzzle", puzzle_pieces, 140), ("memory", memory_cards, 260)):
        for n in range(1, 6):
            h = base + (n - 1) * 22
            with open(os.path.join(out_dir, "%s-%d.svg" % (line, n)), "w") as f:
                f.write(card(h, draw(h, n)))
            written += 1
    print("%d pictures in %s" % (written, out_dir))


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "content", "picture-folders", "index-items")
    main(os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default))
