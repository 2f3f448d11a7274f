#!/usr/bin/env python3
"""Writes the four level-index scenes: content/scenes/index.json (the main
line, 32 tiles) and index-tetris.json, index-puzzle.json, index-memory.json
(the side lines, 5 tiles each).

    tools/level-index/make-index-scenes.py [SCENES_DIR]

Layout (design area 1024 by 768, one unit a pixel): a bar of round buttons
along the top, pages of eight tiles (4 columns, 2 rows) on the strip
"NAVIGATE", a page every 1363 units, and the two arrows at the sides. The
index lies 8 units behind the menus' plane so that menus show in front.
"""
import json
import os
import sys

PAGE_DX = 1363
COLS = [-322, -108, 108, 322]
ROWS = [100, -160]
TILE_SCALE = 0.95


def sprite(name, picture, pos, scale=None, extra=None, children=None, **kw):
    o = {"name": name, "position": pos,
         "components": [{"type": "MeshRenderer", "material": "interface"},
                        {"type": "SpriteTextureMap2D", "pictureName": picture}] + (extra or [])}
    if scale:
        o["scale"] = scale
    if children:
        o["children"] = children
    o.update(kw)
    return o


def button(name, picture, x, call=None):
    extra = [{"type": "BoxCollider", "size": [104, 104, 10]}]
    touch = {"type": "TouchObject", "audioAction": "sounds/tap"}
    if call:
        touch["onTapEvent"] = [{"target": "index", "call": call}]
    extra.append(touch)
    return sprite(name, picture, [x, 318, 0], extra=extra)


def tile_proto():
    stars = []
    for k, x in enumerate([-58, 0, 58], start=1):
        stars.append(sprite("star-slot-%d" % k, "star-empty.png", [x, -74, -3], scale=[0.55, 0.55, 1]))
        stars.append(sprite("star-%d" % k, "star-full.png", [x, -74, -4], scale=[0.55, 0.55, 1],
                            id="proto-star-%d" % k))
    return sprite(
        "item", "index-tile.png", [0, 0, 0],
        extra=[{"type": "BoxCollider", "size": [200, 236, 10]},
               {"type": "GameIndexItem", "audioAction": "sounds/tap", "starsSprites": ["proto-star-1", "proto-star-2", "proto-star-3"]}],
        id="item-proto", active=False,
        children=[
            sprite("lock", "index-lock.png", [0, 34, -1]),
            {"name": "pic", "position": [0, 34, -2],
             "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 1]}]},
            sprite("badge", "index-badge.png", [-80, 98, -3], children=[
                {"name": "txt-number", "position": [0, 2, -1],
                 "components": [{"type": "ObjectText", "fontType": "GLOW_BLACK", "align": "CENTER",
                                 "valign": "MIDDLE", "size": 34, "text": "1", "textRus": "1"}]}]),
            {"name": "txt-locked", "active": False},
        ] + stars)


def scene(game_type, count):
    placeholders = []
    for i in range(count):
        page, slot = divmod(i, 8)
        row, col = divmod(slot, 4)
        placeholders.append({"name": "item-%d" % (i + 1),
                             "position": [page * PAGE_DX + COLS[col], ROWS[row], 0],
                             "scale": [TILE_SCALE, TILE_SCALE, 1]})
    if game_type == "MAIN":
        bar = [button("button-exit", "index-button-exit.png", -450, "OnExit")]
    else:
        bar = [button("button-back", "index-button-back.png", -450, "OpenIndex")]
    bar += [button("button-other", "index-button-other.png", -330),
            button("button-tetris", "index-button-tetris.png", 230, "OnTetris"),
            button("button-puzzle", "index-button-puzzle.png", 340, "OnPuzzle"),
            button("button-memory", "index-button-memory.png", 450, "OnMemoryGame")]
    arrow_extra = lambda: [{"type": "BoxCollider", "size": [84, 120, 10]}, {"type": "TouchObject"}]
    index = {
        "name": "index", "id": "index", "position": [0, 0, 8],
        "components": [{"type": "GameIndex", "interfaceOn": False, "soundEnvironment": "sounds/music-index", "gameType": game_type,
                        "itemsContainer": "items", "itemProto": "item-proto", "pagesDX": PAGE_DX}],
        "children": [
            sprite("backdrop", "index-backdrop.png", [0, 0, 12], scale=[8, 8, 1]),
            {"name": "NAVIGATE", "children": [{"name": "items", "id": "items", "children": placeholders}]},
            {"name": "buttons", "position": [0, 0, -1], "children": bar},
            sprite("arrow-left", "index-arrow-left.png", [-468, -30, -1], extra=arrow_extra()),
            sprite("arrow-right", "index-arrow-right.png", [468, -30, -1], extra=arrow_extra()),
            tile_proto(),
        ]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
              "components": [{"type": "Camera", "orthographicSize": 384}, {"type": "Camera2D"}]}
    return {"objects": [camera, index]}


def main(out_dir):
    for name, game_type, count in (("index", "MAIN", 32), ("index-tetris", "TETRIS", 5),
                                   ("index-puzzle", "PUZZLE", 5), ("index-memory", "MEMORY", 5)):
        with open(os.path.join(out_dir, name + ".json"), "w") as f:
            json.dump(scene(game_type, count), f, ensure_ascii=False, indent=1)
            f.write("\n")
    print("4 scenes in %s" % out_dir)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "..", "content", "scenes")
    main(os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default))
