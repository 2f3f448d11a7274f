"""The drawing kit of the assemble levels: friendly objects drawn as SVG
groups centred on (0, 0) inside a box of the given size (y down, as SVG is).

draw(kind, size, colour) returns the SVG text of one object; every kind
takes an optional main colour so a level can tint its sun, car or flower.
"""
import math

OUT = 'stroke="#4a3560" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def o(size):
    return OUT.format(w=max(2, round(size / 40, 1)))


def circle(x, y, r, fill, size, extra=""):
    return f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{fill}" {o(size)} {extra}/>'


def rect(x, y, w, h, fill, size, rx=0):
    return f'<rect x="{x:.1f}" y="{y:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{rx:.1f}" fill="{fill}" {o(size)}/>'


def path(d, fill, size):
    return f'<path d="{d}" fill="{fill}" {o(size)}/>'


def eyes(x, y, s, size, gap=0.18):
    e = s * 0.07
    return (f'<circle cx="{x - s * gap:.1f}" cy="{y:.1f}" r="{e:.1f}" fill="#2b1d3a"/>'
            f'<circle cx="{x + s * gap:.1f}" cy="{y:.1f}" r="{e:.1f}" fill="#2b1d3a"/>'
            f'<circle cx="{x - s * gap + e * 0.35:.1f}" cy="{y - e * 0.35:.1f}" r="{e * 0.35:.1f}" fill="#fff"/>'
            f'<circle cx="{x + s * gap + e * 0.35:.1f}" cy="{y - e * 0.35:.1f}" r="{e * 0.35:.1f}" fill="#fff"/>')


def smile(x, y, s, size):
    return (f'<path d="M{x - s * 0.14:.1f} {y:.1f} Q{x:.1f} {y + s * 0.14:.1f} {x + s * 0.14:.1f} {y:.1f}" '
            f'fill="none" {o(size)}/>')


def star_points(r_out, r_in, n=5, rot=-90):
    pts = []
    for k in range(2 * n):
        r = r_out if k % 2 == 0 else r_in
        a = math.radians(rot + k * 180 / n)
        pts.append(f"{r * math.cos(a):.1f},{r * math.sin(a):.1f}")
    return " ".join(pts)


def sun(s, c):
    rays = "".join(
        f'<path d="M0 {-s * 0.3:.1f} L{s * 0.08:.1f} {-s * 0.48:.1f} L{-s * 0.08:.1f} {-s * 0.48:.1f} Z" '
        f'fill="#ffb22e" {o(s)} transform="rotate({k * 30})"/>' for k in range(12))
    return rays + circle(0, 0, s * 0.3, c or "#ffd93b", s) + eyes(0, -s * 0.05, s, s, 0.1) + smile(0, s * 0.07, s * 0.8, s)


def cloud(s, c):
    c = c or "#ffffff"
    return (circle(-s * 0.22, s * 0.05, s * 0.2, c, s) + circle(s * 0.2, s * 0.06, s * 0.2, c, s)
            + circle(0, -s * 0.08, s * 0.27, c, s) + rect(-s * 0.4, s * 0.04, s * 0.8, s * 0.2, c, s, s * 0.1))


def flower(s, c):
    c = c or "#ff6fa8"
    petals = "".join(
        f'<ellipse cx="0" cy="{-s * 0.2:.1f}" rx="{s * 0.1:.1f}" ry="{s * 0.15:.1f}" fill="{c}" {o(s)} '
        f'transform="translate(0 {-s * 0.12:.1f}) rotate({k * 60})"/>' for k in range(6))
    return (path(f"M0 {-s * 0.1:.1f} Q{s * 0.05:.1f} {s * 0.2:.1f} 0 {s * 0.48:.1f}", "none", s)
            + f'<ellipse cx="{s * 0.1:.1f}" cy="{s * 0.25:.1f}" rx="{s * 0.12:.1f}" ry="{s * 0.05:.1f}" fill="#5ccf5c" {o(s)}/>'
            + petals + circle(0, -s * 0.12, s * 0.09, "#ffd93b", s))


def tree(s, c):
    c = c or "#59c25a"
    return (rect(-s * 0.08, 0, s * 0.16, s * 0.48, "#a8693a", s, s * 0.03)
            + circle(-s * 0.17, -s * 0.08, s * 0.2, c, s) + circle(s * 0.17, -s * 0.08, s * 0.2, c, s)
            + circle(0, -s * 0.25, s * 0.24, c, s)
            + circle(-s * 0.1, -s * 0.22, s * 0.04, "#ff4d4d", s) + circle(s * 0.12, -s * 0.05, s * 0.04, "#ff4d4d", s))


def house(s, c):
    c = c or "#ffcf6e"
    return (rect(-s * 0.36, -s * 0.08, s * 0.72, s * 0.56, c, s, s * 0.03)
            + path(f"M{-s * 0.46:.1f} {-s * 0.06:.1f} L0 {-s * 0.46:.1f} L{s * 0.46:.1f} {-s * 0.06:.1f} Z", "#e85a4f", s)
            + rect(-s * 0.08, s * 0.18, s * 0.16, s * 0.3, "#a8693a", s, s * 0.02))


def window(s, c):
    c = c or "#8fd8ff"
    return (rect(-s * 0.42, -s * 0.42, s * 0.84, s * 0.84, "#ffffff", s, s * 0.06)
            + rect(-s * 0.34, -s * 0.34, s * 0.68, s * 0.68, c, s, s * 0.04)
            + path(f"M0 {-s * 0.34:.1f} V{s * 0.34:.1f} M{-s * 0.34:.1f} 0 H{s * 0.34:.1f}", "none", s)
            + path(f"M{-s * 0.26:.1f} {-s * 0.1:.1f} L{-s * 0.1:.1f} {-s * 0.26:.1f}", "none", s))


def door(s, c):
    c = c or "#c9773a"
    return (path(f"M{-s * 0.3:.1f} {s * 0.48:.1f} V{-s * 0.2:.1f} A{s * 0.3:.1f} {s * 0.3:.1f} 0 0 1 {s * 0.3:.1f} "
                 f"{-s * 0.2:.1f} V{s * 0.48:.1f} Z", c, s)
            + circle(s * 0.16, s * 0.12, s * 0.05, "#ffd93b", s))


def wheel(s, c):
    c = c or "#3d3d55"
    spokes = "".join(f'<path d="M0 0 L0 {-s * 0.28:.1f}" {o(s)} transform="rotate({k * 60})"/>' for k in range(6))
    return circle(0, 0, s * 0.46, c, s) + circle(0, 0, s * 0.3, "#d9dbe8", s) + spokes + circle(0, 0, s * 0.08, "#ffb22e", s)


def car(s, c):
    c = c or "#ff5a5a"
    return (path(f"M{-s * 0.46:.1f} {s * 0.1:.1f} V{-s * 0.05:.1f} Q{-s * 0.44:.1f} {-s * 0.12:.1f} {-s * 0.3:.1f} "
                 f"{-s * 0.12:.1f} L{-s * 0.18:.1f} {-s * 0.32:.1f} H{s * 0.18:.1f} L{s * 0.3:.1f} {-s * 0.12:.1f} "
                 f"Q{s * 0.46:.1f} {-s * 0.12:.1f} {s * 0.46:.1f} {-s * 0.02:.1f} V{s * 0.1:.1f} Z", c, s)
            + rect(-s * 0.14, -s * 0.28, s * 0.12, s * 0.14, "#bfe9ff", s, s * 0.02)
            + rect(s * 0.02, -s * 0.28, s * 0.12, s * 0.14, "#bfe9ff", s, s * 0.02))


def balloon(s, c):
    c = c or "#ff5a8a"
    return (path(f"M0 {s * 0.2:.1f} Q{-s * 0.06:.1f} {s * 0.34:.1f} {s * 0.04:.1f} {s * 0.48:.1f}", "none", s)
            + f'<ellipse cx="0" cy="{-s * 0.1:.1f}" rx="{s * 0.25:.1f}" ry="{s * 0.32:.1f}" fill="{c}" {o(s)}/>'
            + f'<ellipse cx="{-s * 0.09:.1f}" cy="{-s * 0.2:.1f}" rx="{s * 0.05:.1f}" ry="{s * 0.09:.1f}" fill="#fff" opacity="0.7"/>'
            + path(f"M{-s * 0.05:.1f} {s * 0.26:.1f} L0 {s * 0.2:.1f} L{s * 0.05:.1f} {s * 0.26:.1f} Z", c, s))


def gift(s, c):
    c = c or "#7a6bff"
    return (rect(-s * 0.38, -s * 0.12, s * 0.76, s * 0.56, c, s, s * 0.04)
            + rect(-s * 0.44, -s * 0.26, s * 0.88, s * 0.16, c, s, s * 0.04)
            + rect(-s * 0.07, -s * 0.26, s * 0.14, s * 0.7, "#ffd93b", s)
            + path(f"M0 {-s * 0.26:.1f} C{-s * 0.3:.1f} {-s * 0.5:.1f} {-s * 0.3:.1f} {-s * 0.2:.1f} 0 {-s * 0.26:.1f} "
                   f"C{s * 0.3:.1f} {-s * 0.5:.1f} {s * 0.3:.1f} {-s * 0.2:.1f} 0 {-s * 0.26:.1f} Z", "#ffd93b", s))


def cake(s, c):
    c = c or "#ffb0c8"
    return (rect(-s * 0.42, -s * 0.02, s * 0.84, s * 0.4, c, s, s * 0.05)
            + rect(-s * 0.3, -s * 0.22, s * 0.6, s * 0.22, "#fff1f6", s, s * 0.05)
            + rect(-s * 0.03, -s * 0.42, s * 0.06, s * 0.2, "#5ab8ff", s)
            + path(f"M0 {-s * 0.5:.1f} Q{s * 0.06:.1f} {-s * 0.44:.1f} 0 {-s * 0.42:.1f} Q{-s * 0.06:.1f} "
                   f"{-s * 0.44:.1f} 0 {-s * 0.5:.1f} Z", "#ffb000", s)
            + path(f"M{-s * 0.42:.1f} {s * 0.12:.1f} q{s * 0.105:.1f} {s * 0.08:.1f} {s * 0.21:.1f} 0 t{s * 0.21:.1f} 0 "
                   f"t{s * 0.21:.1f} 0 t{s * 0.21:.1f} 0", "none", s))


def star(s, c):
    return f'<polygon points="{star_points(s * 0.46, s * 0.2)}" fill="{c or "#ffd93b"}" {o(s)}/>'


def moon(s, c):
    return path(f"M{s * 0.1:.1f} {-s * 0.42:.1f} A{s * 0.42:.1f} {s * 0.42:.1f} 0 1 0 {s * 0.42:.1f} {s * 0.16:.1f} "
                f"A{s * 0.32:.1f} {s * 0.32:.1f} 0 1 1 {s * 0.1:.1f} {-s * 0.42:.1f} Z", c or "#fff3a8", s)


def heart(s, c):
    return path(f"M0 {s * 0.4:.1f} C{-s * 0.5:.1f} {s * 0.05:.1f} {-s * 0.4:.1f} {-s * 0.45:.1f} 0 {-s * 0.18:.1f} "
                f"C{s * 0.4:.1f} {-s * 0.45:.1f} {s * 0.5:.1f} {s * 0.05:.1f} 0 {s * 0.4:.1f} Z", c or "#ff4d6d", s)


def apple(s, c):
    return (path(f"M0 {-s * 0.22:.1f} C{-s * 0.5:.1f} {-s * 0.4:.1f} {-s * 0.5:.1f} {s * 0.42:.1f} 0 {s * 0.38:.1f} "
                 f"C{s * 0.5:.1f} {s * 0.42:.1f} {s * 0.5:.1f} {-s * 0.4:.1f} 0 {-s * 0.22:.1f} Z", c or "#ff4d4d", s)
            + path(f"M0 {-s * 0.22:.1f} Q{s * 0.02:.1f} {-s * 0.38:.1f} {s * 0.08:.1f} {-s * 0.44:.1f}", "none", s)
            + f'<ellipse cx="{s * 0.16:.1f}" cy="{-s * 0.36:.1f}" rx="{s * 0.1:.1f}" ry="{s * 0.05:.1f}" fill="#5ccf5c" {o(s)}/>')


def mushroom(s, c):
    c = c or "#ff5a5a"
    return (rect(-s * 0.12, -s * 0.02, s * 0.24, s * 0.46, "#fff1dc", s, s * 0.08)
            + path(f"M{-s * 0.44:.1f} {s * 0.02:.1f} Q{-s * 0.44:.1f} {-s * 0.44:.1f} 0 {-s * 0.44:.1f} Q{s * 0.44:.1f} "
                   f"{-s * 0.44:.1f} {s * 0.44:.1f} {s * 0.02:.1f} Z", c, s)
            + circle(-s * 0.2, -s * 0.14, s * 0.06, "#fff", s) + circle(s * 0.14, -s * 0.26, s * 0.07, "#fff", s))


def butterfly(s, c):
    c = c or "#ff9a3b"
    return (f'<ellipse cx="{-s * 0.22:.1f}" cy="{-s * 0.1:.1f}" rx="{s * 0.2:.1f}" ry="{s * 0.24:.1f}" fill="{c}" {o(s)}/>'
            f'<ellipse cx="{s * 0.22:.1f}" cy="{-s * 0.1:.1f}" rx="{s * 0.2:.1f}" ry="{s * 0.24:.1f}" fill="{c}" {o(s)}/>'
            f'<ellipse cx="{-s * 0.16:.1f}" cy="{s * 0.2:.1f}" rx="{s * 0.14:.1f}" ry="{s * 0.14:.1f}" fill="#ffd93b" {o(s)}/>'
            f'<ellipse cx="{s * 0.16:.1f}" cy="{s * 0.2:.1f}" rx="{s * 0.14:.1f}" ry="{s * 0.14:.1f}" fill="#ffd93b" {o(s)}/>'
            f'<ellipse cx="0" cy="0" rx="{s * 0.06:.1f}" ry="{s * 0.3:.1f}" fill="#4a3560"/>')


def candy(s, c):
    c = c or "#ff6fa8"
    return (path(f"M{-s * 0.2:.1f} 0 L{-s * 0.46:.1f} {-s * 0.18:.1f} V{s * 0.18:.1f} Z", c, s)
            + path(f"M{s * 0.2:.1f} 0 L{s * 0.46:.1f} {-s * 0.18:.1f} V{s * 0.18:.1f} Z", c, s)
            + circle(0, 0, s * 0.22, c, s)
            + path(f"M{-s * 0.12:.1f} {-s * 0.14:.1f} Q0 0 {s * 0.12:.1f} {s * 0.14:.1f}", "none", s))


def cup(s, c):
    c = c or "#5ab8ff"
    return (path(f"M{-s * 0.32:.1f} {-s * 0.2:.1f} H{s * 0.26:.1f} V{s * 0.2:.1f} Q{s * 0.26:.1f} {s * 0.4:.1f} 0 "
                 f"{s * 0.4:.1f} H{-s * 0.06:.1f} Q{-s * 0.32:.1f} {s * 0.4:.1f} {-s * 0.32:.1f} {s * 0.2:.1f} Z", c, s)
            + path(f"M{s * 0.26:.1f} {-s * 0.08:.1f} Q{s * 0.48:.1f} {-s * 0.06:.1f} {s * 0.26:.1f} {s * 0.18:.1f}",
                   "none", s)
            + path(f"M{-s * 0.1:.1f} {-s * 0.28:.1f} q{-s * 0.06:.1f} {-s * 0.08:.1f} 0 {-s * 0.16:.1f} M{s * 0.06:.1f} "
                   f"{-s * 0.28:.1f} q{-s * 0.06:.1f} {-s * 0.08:.1f} 0 {-s * 0.16:.1f}", "none", s))


def gear(s, c):
    c = c or "#ffb22e"
    teeth = "".join(f'<rect x="{-s * 0.08:.1f}" y="{-s * 0.48:.1f}" width="{s * 0.16:.1f}" height="{s * 0.16:.1f}" '
                    f'rx="{s * 0.02:.1f}" fill="{c}" {o(s)} transform="rotate({k * 45})"/>' for k in range(8))
    return teeth + circle(0, 0, s * 0.36, c, s) + circle(0, 0, s * 0.12, "#fff8e0", s)


def pipe(s, c):
    c = c or "#6fd0c0"
    return (path(f"M{-s * 0.46:.1f} {-s * 0.12:.1f} H{s * 0.1:.1f} Q{s * 0.3:.1f} {-s * 0.12:.1f} {s * 0.3:.1f} "
                 f"{s * 0.08:.1f} V{s * 0.46:.1f} H{s * 0.06:.1f} V{s * 0.12:.1f} H{-s * 0.46:.1f} Z", c, s)
            + rect(-s * 0.48, -s * 0.18, s * 0.1, s * 0.36, "#4aa89a", s, s * 0.02))


def funnel(s, c):
    c = c or "#ff8a5a"
    return (path(f"M{-s * 0.42:.1f} {-s * 0.42:.1f} H{s * 0.42:.1f} L{s * 0.1:.1f} {s * 0.05:.1f} V{s * 0.46:.1f} "
                 f"H{-s * 0.1:.1f} V{s * 0.05:.1f} Z", c, s)
            + rect(-s * 0.46, -s * 0.46, s * 0.92, s * 0.1, "#ffd93b", s, s * 0.04))


def lever(s, c):
    c = c or "#ff5a5a"
    return (rect(-s * 0.3, s * 0.22, s * 0.6, s * 0.2, "#9a8ab8", s, s * 0.05)
            + path(f"M0 {s * 0.26:.1f} L{s * 0.18:.1f} {-s * 0.26:.1f}", "none", s)
            + circle(s * 0.2, -s * 0.3, s * 0.14, c, s))


def clock(s, c):
    return (circle(0, 0, s * 0.44, c or "#fff8e0", s) + circle(0, 0, s * 0.04, "#4a3560", s)
            + path(f"M0 0 V{-s * 0.3:.1f} M0 0 L{s * 0.2:.1f} {s * 0.06:.1f}", "none", s))


def book(s, c):
    c = c or "#5a8aff"
    return (rect(-s * 0.4, -s * 0.32, s * 0.8, s * 0.64, c, s, s * 0.04)
            + rect(-s * 0.33, -s * 0.26, s * 0.28, s * 0.52, "#fffdf0", s, s * 0.02)
            + rect(s * 0.05, -s * 0.26, s * 0.28, s * 0.52, "#fffdf0", s, s * 0.02))


def fish(s, c):
    c = c or "#ff9a3b"
    return (path(f"M{s * 0.2:.1f} 0 L{s * 0.46:.1f} {-s * 0.2:.1f} V{s * 0.2:.1f} Z", c, s)
            + f'<ellipse cx="{-s * 0.06:.1f}" cy="0" rx="{s * 0.32:.1f}" ry="{s * 0.2:.1f}" fill="{c}" {o(s)}/>'
            + circle(-s * 0.22, -s * 0.04, s * 0.04, "#2b1d3a", s))


def boat(s, c):
    c = c or "#ff5a5a"
    return (path(f"M{-s * 0.46:.1f} {s * 0.1:.1f} H{s * 0.46:.1f} L{s * 0.3:.1f} {s * 0.36:.1f} H{-s * 0.3:.1f} Z", c, s)
            + path(f"M{-s * 0.02:.1f} {s * 0.06:.1f} V{-s * 0.46:.1f} L{s * 0.34:.1f} {-s * 0.04:.1f} Z", "#fff8e0", s))


def lamp(s, c):
    c = c or "#ffd93b"
    return (circle(0, -s * 0.1, s * 0.3, c, s) + rect(-s * 0.12, s * 0.16, s * 0.24, s * 0.24, "#9a8ab8", s, s * 0.04)
            + path(f"M{-s * 0.1:.1f} {-s * 0.1:.1f} L0 {s * 0.04:.1f} L{s * 0.1:.1f} {-s * 0.1:.1f}", "none", s))


def animal(s, body, belly, ears, extra=""):
    return (circle(0, s * 0.16, s * 0.3, body, s) + ears + circle(0, -s * 0.16, s * 0.26, body, s)
            + f'<ellipse cx="0" cy="{-s * 0.08:.1f}" rx="{s * 0.16:.1f}" ry="{s * 0.12:.1f}" fill="{belly}" {o(s)}/>'
            + f'<ellipse cx="0" cy="{s * 0.22:.1f}" rx="{s * 0.17:.1f}" ry="{s * 0.18:.1f}" fill="{belly}" {o(s)}/>'
            + eyes(0, -s * 0.2, s, s, 0.1) + extra)


def hedgehog(s, c):
    c = c or "#9a6a4a"
    spikes = "".join(f'<path d="M{-s * 0.07:.1f} {-s * 0.25:.1f} L0 {-s * 0.46:.1f} L{s * 0.07:.1f} {-s * 0.25:.1f} Z" '
                     f'fill="{c}" {o(s)} transform="rotate({a} 0 {-s * 0.1:.1f})"/>' for a in range(-100, 101, 25))
    bow = path(f"M0 {-s * 0.42:.1f} l{-s * 0.12:.1f} {-s * 0.06:.1f} v{s * 0.12:.1f} Z l{s * 0.12:.1f} "
               f"{-s * 0.06:.1f} v{s * 0.12:.1f} Z", "#ff6fa8", s)
    return animal(s, c, "#ffe2c8", spikes, circle(0, -s * 0.1, s * 0.04, "#2b1d3a", s) + bow)


def beaver(s, c):
    c = c or "#b0703a"
    tail = (f'<ellipse cx="{s * 0.3:.1f}" cy="{s * 0.34:.1f}" rx="{s * 0.2:.1f}" ry="{s * 0.09:.1f}" fill="#6e4a2e" {o(s)} '
            f'transform="rotate(-25 {s * 0.3:.1f} {s * 0.34:.1f})"/>')
    ears = circle(-s * 0.2, -s * 0.36, s * 0.08, c, s) + circle(s * 0.2, -s * 0.36, s * 0.08, c, s)
    teeth = rect(-s * 0.05, -s * 0.06, s * 0.1, s * 0.08, "#fff", s, s * 0.01)
    # the inventor's goggles pushed up on his forehead
    goggles = (rect(-s * 0.25, -s * 0.35, s * 0.5, s * 0.04, "#2f6fb0", s, s * 0.02)
               + circle(-s * 0.08, -s * 0.33, s * 0.05, "#9fd8ff", s) + circle(s * 0.08, -s * 0.33, s * 0.05, "#9fd8ff", s))
    return tail + animal(s, c, "#f2c89a", ears, teeth + circle(0, -s * 0.11, s * 0.04, "#2b1d3a", s) + goggles)


def penguin(s, c):
    c = c or "#3a3f66"
    beak = path(f"M{-s * 0.06:.1f} {-s * 0.1:.1f} L{s * 0.06:.1f} {-s * 0.1:.1f} L0 {-s * 0.02:.1f} Z", "#ffb22e", s)
    feet = (f'<ellipse cx="{-s * 0.1:.1f}" cy="{s * 0.46:.1f}" rx="{s * 0.08:.1f}" ry="{s * 0.04:.1f}" fill="#ffb22e" {o(s)}/>'
            f'<ellipse cx="{s * 0.1:.1f}" cy="{s * 0.46:.1f}" rx="{s * 0.08:.1f}" ry="{s * 0.04:.1f}" fill="#ffb22e" {o(s)}/>')
    return feet + animal(s, c, "#ffffff", "", beak)


def table(s, c):
    c = c or "#d98a4a"
    return (rect(-s * 0.48, -s * 0.1, s * 0.96, s * 0.1, c, s, s * 0.03)
            + rect(-s * 0.4, 0, s * 0.06, s * 0.4, c, s) + rect(s * 0.34, 0, s * 0.06, s * 0.4, c, s))


def frame(s, c):
    c = c or "#e0a040"
    return (rect(-s * 0.48, -s * 0.38, s * 0.96, s * 0.76, c, s, s * 0.04)
            + rect(-s * 0.4, -s * 0.3, s * 0.8, s * 0.6, "#fff8e8", s, s * 0.02))


def machine(s, c):
    c = c or "#9a8ab8"
    return (rect(-s * 0.46, -s * 0.3, s * 0.92, s * 0.7, c, s, s * 0.06)
            + rect(-s * 0.36, -s * 0.2, s * 0.3, s * 0.22, "#bfe9ff", s, s * 0.03)
            + rect(s * 0.06, -s * 0.2, s * 0.3, s * 0.3, "#6e5a90", s, s * 0.03)
            + rect(-s * 0.2, s * 0.4, s * 0.4, s * 0.06, "#6e5a90", s, s * 0.02))


def hole(s, c):
    return f'<ellipse cx="0" cy="0" rx="{s * 0.48:.1f}" ry="{s * 0.22:.1f}" fill="{c or "#6a4a3a"}" {o(s)}/>'


def rock(s, c):
    return path(f"M{-s * 0.44:.1f} {s * 0.3:.1f} Q{-s * 0.44:.1f} {-s * 0.1:.1f} {-s * 0.1:.1f} {-s * 0.26:.1f} "
                f"Q{s * 0.3:.1f} {-s * 0.36:.1f} {s * 0.44:.1f} {s * 0.3:.1f} Z", c or "#a8a0b8", s)


def wave(s, c):
    return path(f"M{-s * 0.5:.1f} 0 q{s * 0.125:.1f} {-s * 0.16:.1f} {s * 0.25:.1f} 0 t{s * 0.25:.1f} 0 t{s * 0.25:.1f} 0 "
                f"t{s * 0.25:.1f} 0 V{s * 0.2:.1f} H{-s * 0.5:.1f} Z", c or "#5ab8ff", s)


KINDS = {f.__name__: f for f in (
    sun, cloud, flower, tree, house, window, door, wheel, car, balloon, gift, cake, star, moon, heart, apple,
    mushroom, butterfly, candy, cup, gear, pipe, funnel, lever, clock, book, fish, boat, lamp, hedgehog, beaver,
    penguin, table, frame, machine, hole, rock, wave)}


def draw(kind, size, colour=None):
    if kind not in KINDS:
        raise SystemExit(f"assemble pictures: unknown kind '{kind}'")
    return KINDS[kind](float(size), colour)
