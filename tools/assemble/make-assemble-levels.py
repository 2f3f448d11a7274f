#!/usr/bin/env python3
"""Makes the assemble levels from their descriptions (content/assemble/levels.json):
the level pictures and their loose parts for the "assemble" atlas, the index
tile of each level, and each level's scene.

  make-assemble-levels.py LEVELS.json ART_DIR TILE_DIR SCENE_DIR

A level names its backdrop (sky, ground), the scenery drawn into the picture,
and its parts: [kind, x, y, size, colour?] in picture units, x right and y up
from the picture's centre. The picture shows a pale outline where each part
belongs; the tray beside it holds the parts, shrunk to fit its cells.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402

W, H = 560, 400               # the picture
PICTURE = (-160, 60)          # its centre in the world
TRAY = (300, -80)             # the tray's centre
TRAY_CELLS = [(x, y) for y in (85, -25, -135, -245) for x in (230, 370)]
TRAY_SIZE = 0.8               # parts lie shrunk in the tray and grow as they near their places
CELL = 96                     # the largest a part is shown in a tray cell
FAIL_BAR_Y = -200

GHOST_STYLE = ("<style>.ghost * { fill: #ffffff !important; fill-opacity: 0.55; stroke: #7b62a8 !important; "
               "stroke-dasharray: 7 5; stroke-opacity: 0.9 }</style>")


def write(path, text):
    # Rewritten only when it changes, so the build redraws only what did.
    if os.path.exists(path) and open(path, encoding="utf-8").read() == text:
        return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def place(kind, x, y, size, colour=None, ghost=False, turn=0):
    g = art.draw(kind, size, colour)
    cls = ' class="ghost"' if ghost else ""
    return f'<g{cls} transform="translate({W / 2 + x:.1f} {H / 2 - y:.1f}) rotate({-turn})">{g}</g>'


def backdrop(level):
    sky = level.get("sky", ["#8fd3ff", "#e4f6ff"])
    ground = level.get("ground", "#7ccf6a")
    horizon = level.get("horizon", -60)
    gy = H / 2 - horizon
    return (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{sky[0]}"/>'
            f'<stop offset="1" stop-color="{sky[1]}"/></linearGradient>'
            f'<clipPath id="round"><rect width="{W}" height="{H}" rx="28"/></clipPath></defs>'
            f'<rect width="{W}" height="{H}" fill="url(#sky)"/>'
            f'<path d="M0 {gy:.1f} Q{W / 4:.1f} {gy - 24:.1f} {W / 2:.1f} {gy:.1f} T{W} {gy:.1f} V{H} H0 Z" '
            f'fill="{ground}"/>')


def part_args(p):
    kind, x, y, size = p[:4]
    return kind, x, y, size, (p[4] if len(p) > 4 else None)


def turn_of(p):
    # The hidden-place game's places may stand turned (degrees, counter-clockwise).
    return p[6] if len(p) > 6 else 0


def picture_svg(level, with_parts):
    body = backdrop(level)
    body += "".join(place(*part_args(s)) for s in level.get("scenery", []))
    for p in level["parts"]:
        kind, x, y, size, colour = part_args(p)
        body += place(kind, x, y, size, colour, ghost=not with_parts, turn=turn_of(p))
    return body


def svg(w, h, inner, view=None):
    view = view or f"0 0 {w} {h}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="{view}">'
            f"{GHOST_STYLE}{inner}</svg>\n")


def frame_around(inner):
    return (f'<g clip-path="url(#round)">{inner}</g>'
            f'<rect x="3" y="3" width="{W - 6}" height="{H - 6}" rx="26" fill="none" stroke="#ffffff" stroke-width="6"/>')


def sprite(material, picture):
    return [{"type": "MeshRenderer", "material": material},
            {"type": "SpriteTextureMap2D", "pictureName": picture}]


def world_of(x, y):
    return PICTURE[0] + x, PICTURE[1] + y


def tray_scale(size):
    return round(min(TRAY_SIZE, CELL / float(size)), 3)


def common_objects():
    return [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -100],
         "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]},
        {"name": "backdrop", "position": [0, 0, 50], "components": sprite("story-pictures", "backdrop-story.png")},
    ]


def game_settings(level):
    s = {"soundEnvironment": "sounds/music-puzzles", "soundStart": "sounds/start", "soundWin": "sounds/win",
         "soundFail": "sounds/fail", "onOkAudios": ["sounds/assemble-ok"], "onNoAudios": ["sounds/assemble-no"],
         "failCountMax": level.get("failCountMax", 5), "precision": level.get("precision", 50)}
    return s


def fail_bar():
    return {"name": "PROGRESS-FAIL", "position": [PICTURE[0], FAIL_BAR_Y, -1],
            "components": [{"type": "ProgressBar"}],
            "children": [
                {"name": "heart-off", "position": [0, 0, 0], "components": sprite("assemble", "heart-off.png")},
                {"name": "heart-on", "position": [50, 0, 0], "components": sprite("assemble", "heart-on.png")}]}


def tray():
    return {"name": "tray", "id": "tray", "position": [TRAY[0], TRAY[1], 4], "components": sprite("assemble", "tray.png")}


def assemble_scene(lid, level):
    places, holders = [], []
    for k, p in enumerate(level["parts"], 1):
        kind, x, y, size, _ = part_args(p)
        wx, wy = world_of(x, y)
        pic = f"assemble-{lid}-{k}.png"
        places.append({"name": f"place-{k}", "position": [wx, wy, 0],
                       "children": [{"name": f"picture-{k}", "position": [0, 0, 1],
                                     "components": sprite("assemble", pic)}]})
        cx, cy = TRAY_CELLS[k - 1]
        s = tray_scale(size)
        holders.append({"name": f"item-{k}", "position": [cx, cy, -2],
                        "children": [{"name": f"part-{k}", "scale": [s, s, 1],
                                      "components": sprite("assemble", pic) + [
                                          {"type": "BoxCollider", "size": [size, size, 10]},
                                          {"type": "TouchObject", "audioAction": "sounds/tap"}]}]})
    game = {"name": "assemble-game",
            "components": [dict({"type": "GameAssemble"}, **game_settings(level))],
            "children": [
                {"name": "picture", "position": [PICTURE[0], PICTURE[1], 3],
                 "components": sprite("assemble", f"assemble-{lid}.png")},
                tray(),
                {"name": "ASSEMBLED", "children": places},
                {"name": "ITEMS", "children": holders},
                fail_bar()]}
    return {"objects": common_objects() + [game]}


def hidden_scene(lid, level):
    places, parts, targets, items = [], [], [], []
    for k, p in enumerate(level["parts"], 1):
        kind, x, y, size, colour = part_args(p)
        wx, wy = world_of(x, y)
        pic = f"assemble-{lid}-{k}.png"
        shown = p[5] if len(p) > 5 else None  # a place that shows its own picture of the part
        if shown:
            places.append({"name": f"place-{k}", "id": f"place-{k}", "position": [wx, wy, 0],
                           "rotation": [0, 0, turn_of(p)], "children": [{"name": f"picture-{k}", "position": [0, 0, 1],
                                         "components": sprite("assemble", pic)}]})
        else:
            places.append({"name": f"place-{k}", "id": f"place-{k}", "position": [wx, wy, 1],
                           "rotation": [0, 0, turn_of(p)], "components": sprite("assemble", f"assemble-{lid}-{k}-ghost.png")})
        cx, cy = TRAY_CELLS[k - 1]
        s = tray_scale(size)
        parts.append({"name": f"part-{k}", "id": f"part-{k}", "position": [cx, cy, -2], "scale": [s, s, 1],
                      "components": sprite("assemble", pic) + [
                          {"type": "BoxCollider", "size": [size, size, 10]},
                          {"type": "TouchObject", "audioAction": "sounds/tap"}]})
        targets.append(f"place-{k}")
        items.append(f"part-{k}")
    extra = [place_obj for place_obj in level.get("complete", [])]
    done = []
    for n, (kind, x, y, size) in enumerate(extra, 1):
        wx, wy = world_of(x, y)
        done.append({"name": f"done-{n}", "id": f"done-{n}", "active": False, "position": [wx, wy, -1],
                     "components": sprite("assemble", f"assemble-{lid}-done-{n}.png")})
    settings = dict({"type": "GameAssembleHidden"}, **game_settings(level))
    settings.update({"targets": targets, "items": items, "buttonOk": "button-ok", "helper": "pointer",
                     "progressFail": "PROGRESS-FAIL", "hideOnComplete": ["tray"],
                     "unhideOnComplete": [f"done-{n}" for n in range(1, len(done) + 1)],
                     "onCompleteAudio": "sounds/win"})
    game = {"name": "assemble-game", "components": [settings],
            "children": [
                {"name": "picture", "position": [PICTURE[0], PICTURE[1], 3],
                 "components": sprite("assemble", f"assemble-{lid}.png")},
                tray(), {"name": "PLACES", "children": places}, {"name": "PARTS", "children": parts},
                {"name": "DONE", "children": done}, fail_bar(),
                {"name": "button-ok", "id": "button-ok", "position": [TRAY[0], TRAY[1], -3],
                 "components": sprite("story-pictures", "button-ok.png") + [
                     {"type": "BoxCollider", "size": [128, 128, 10]},
                     {"type": "TouchObject", "audioAction": "sounds/tap"}]},
                {"name": "pointer", "id": "pointer", "position": [0, 0, -10], "active": False,
                 "components": [{"type": "MeshRenderer", "material": "story-pictures"},
                                {"type": "SpriteTextureMap2D", "pictureName": "finger.png", "zero": [0.34, 0.98]},
                                {"type": "HelpFinger_Line", "moveTime": 1.2, "fadeTime": 0.3}]}]}
    return {"objects": common_objects() + [game]}


def main(levels_file, art_dir, tile_dir, scene_dir):
    for d in (art_dir, tile_dir, scene_dir):
        os.makedirs(d, exist_ok=True)
    levels = json.load(open(levels_file, encoding="utf-8"))["levels"]
    write(os.path.join(art_dir, "heart-on.svg"), svg(44, 44, f'<g transform="translate(22 22)">{art.heart(40, "#ff4d6d")}</g>'))
    write(os.path.join(art_dir, "heart-off.svg"), svg(44, 44, f'<g transform="translate(22 22)">{art.heart(40, "#d8cfe6")}</g>'))
    write(os.path.join(art_dir, "tray.svg"), svg(300, 460, '<rect x="4" y="4" width="292" height="452" rx="30" '
                                               'fill="#fff4dc" fill-opacity="0.92" stroke="#c99a5a" stroke-width="8"/>'))
    for lid, level in levels.items():
        write(os.path.join(art_dir, f"assemble-{lid}.svg"), svg(W, H, frame_around(picture_svg(level, False))))
        tile = frame_around(picture_svg(level, True))
        write(os.path.join(tile_dir, f"pic-{lid}.svg"), svg(176, 132, tile, f"0 {(H - W * 132 / 176) / 2:.1f} {W} {W * 132 / 176:.1f}"))
        for k, p in enumerate(level["parts"], 1):
            kind, x, y, size, colour = part_args(p)
            half = size / 2 + 4
            g = art.draw(kind, size, colour)
            write(os.path.join(art_dir, f"assemble-{lid}-{k}.svg"),
                  svg(size + 8, size + 8, f'<g transform="translate({half} {half})">{g}</g>'))
            if level.get("game") == "hidden":
                write(os.path.join(art_dir, f"assemble-{lid}-{k}-ghost.svg"),
                      svg(size + 8, size + 8, f'<g class="ghost" transform="translate({half} {half})">{g}</g>'))
        for n, (kind, x, y, size) in enumerate(level.get("complete", []), 1):
            half = size / 2 + 4
            write(os.path.join(art_dir, f"assemble-{lid}-done-{n}.svg"),
                  svg(size + 8, size + 8, f'<g transform="translate({half} {half})">{art.draw(kind, size)}</g>'))
        scene = hidden_scene(lid, level) if level.get("game") == "hidden" else assemble_scene(lid, level)
        write(os.path.join(scene_dir, f"scene-{lid}.json"), json.dumps(scene, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 5:
        raise SystemExit("usage: make-assemble-levels.py LEVELS.json ART_DIR TILE_DIR SCENE_DIR")
    main(*sys.argv[1:])
