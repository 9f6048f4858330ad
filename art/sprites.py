#!/usr/bin/env python3
"""Draws every picture the game names as SVG and renders each to PNG with rsvg-convert.

The Python here is the source of the pictures: families are drawn from parameters (colour,
shape, layer), and each entry of the catalogue below says which drawing a sprite path gets and
at what size. Hand-drawn SVG files under art/svg/<path>.svg are used as they are instead of a
generated drawing of the same path. Output: resources/Sprites/<path>.png (and the SVG beside
the build's copy in art/.out for inspection), plus resources/Sprites/PixelsPerUnit.json.
"""
import concurrent.futures
import json
import os
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import board  # noqa: E402
import castle  # noqa: E402
import guide  # noqa: E402
import ui  # noqa: E402


class Catalogue:
    def __init__(self):
        self.items = {}  # path -> (doc, width px, height px, pixels per unit)

    def add(self, path, doc, width, height=None, ppu=100):
        height = height if height is not None else round(width * doc.h / doc.w)
        self.items[path] = (doc, width, height, ppu)


def board_pictures(cat):
    """Board pieces are drawn 0.76 units wide at 200 pixels a unit (crisp on a phone)."""
    size, ppu = 152, 200
    elements = "Textures/GameElements/"
    for colour in board.PIECES:
        cat.add(elements + colour, board.piece(colour), size, ppu=ppu)
    cat.add(elements + "hengshuxiaochu", board.rocket(False), size, ppu=ppu)
    cat.add(elements + "hengshuxiaochu2", board.rocket(True), size, ppu=ppu)
    cat.add(elements + "area_bomb", board.area_bomb(), size, ppu=ppu)
    cat.add(elements + "color_bomb", board.color_bomb(), size, ppu=ppu)
    cat.add(elements + "fly_bomb", board.bee(), size, ppu=ppu)
    for i in range(5):
        cat.add(elements + "box_%d" % i, board.crate(i), size, ppu=ppu)
    for i in range(1, 5):
        cat.add(elements + "kouzi%d" % i, board.button_piece(i), size, ppu=ppu)
    cat.add(elements + "baoxiang", board.chest(True, False), size, ppu=ppu)
    cat.add(elements + "cbaoxiang", board.chest(False, False), size, ppu=ppu)
    cat.add(elements + "baoxiangnull", board.chest(True, True), size, ppu=ppu)
    cat.add(elements + "cbaoxiangnull", board.chest(False, True), size, ppu=ppu)
    for i in range(3):
        cat.add(elements + "cloud_%d" % i, board.cloud(i), size, ppu=ppu)
        cat.add(elements + "ice_%d" % i, board.ice(i), size, ppu=ppu)
    cat.add(elements + "grass", board.grass(), size, ppu=ppu)
    cat.add(elements + "trans1", board.belt(1), size, ppu=ppu)
    cat.add(elements + "trans2", board.belt(2), size, ppu=ppu)
    cat.add(elements + "cat", board.cat(), size, ppu=ppu)
    cat.add(elements + "pearl", board.pearl(), size, ppu=ppu)
    cat.add(elements + "jewel", board.jewel(), size, ppu=ppu)
    cat.add(elements + "shell", board.shell(), size, ppu=ppu)
    cat.add(elements + "butterfly", board.butterfly(), size, ppu=ppu)
    for colour in ("green", "red"):
        for layer in range(2):
            cat.add(elements + "%s_bramble_%d" % (colour, layer), board.bramble(colour, layer), size, ppu=ppu)
    for i in range(5):
        cat.add(elements + "honey_%d" % i, board.honey(i), size, ppu=ppu)
    cat.add(elements + "collect_3_6", board.vase(), size, ppu=ppu)
    for i in range(1, 7):
        cat.add(elements + "shnegchengqi%d" % i, board.spawner(i), size, ppu=ppu)
    for piece in board.FRAME_PIECES:
        cat.add(piece, board.frame_piece(piece), 156, ppu=ppu)
        cat.add(piece + "_N", board.frame_piece(piece + "_N"), 156, ppu=ppu)
    cat.add("reshuffle", board.reshuffle(), 300, ppu=ppu)
    cat.add(elements + "caodizuoyou", board.grass_joint(False), 312, 156, ppu=ppu)
    cat.add(elements + "caodishangxia", board.grass_joint(True), 156, 312, ppu=ppu)
    cat.add(elements + "Shengzi", board.rope(), 312, 156, ppu=ppu)
    cat.add(elements + "none", board.nothing(), 16, ppu=ppu)
    cat.add(elements + "no_init", board.nothing(), 16, ppu=ppu)


def render_one(job):
    svg_file, png_file, width, height = job
    png_file.parent.mkdir(parents=True, exist_ok=True)
    tmp = png_file.with_name(png_file.name + ".tmp")
    subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-o", str(tmp), str(svg_file)], check=True)
    os.replace(tmp, png_file)


def build_catalogue(resources):
    cat = Catalogue()
    board_pictures(cat)
    castle.pictures(cat, resources)
    ui.pictures(cat, resources)
    guide.pictures(cat, resources)
    return cat


def committed_pictures(repo):
    """PNGs someone committed by hand: they win over a drawing of the same path."""
    try:
        listed = subprocess.run(["git", "-C", str(repo), "ls-files", "--", "resources/Sprites"], capture_output=True,
                                text=True, check=True).stdout.split("\n")
    except (OSError, subprocess.CalledProcessError):
        return set()
    prefix = "resources/Sprites/"
    return {f[len(prefix):-4] for f in listed if f.startswith(prefix) and f.endswith(".png")}


def main(argv):
    repo = HERE.parent
    resources = repo / "resources"
    out = resources / "Sprites"
    svg_out = HERE / ".out"
    cat = build_catalogue(resources)
    keep = committed_pictures(repo)
    jobs = []
    densities = {}
    for path, (doc, width, height, ppu) in sorted(cat.items.items()):
        if path in keep:
            continue
        hand = HERE / "svg" / (path + ".svg")
        svg_file = svg_out / (path + ".svg")
        svg_file.parent.mkdir(parents=True, exist_ok=True)
        if hand.exists():
            svg_file.write_bytes(hand.read_bytes())
        else:
            svg_file.write_text(doc.svg())
        jobs.append((svg_file, out / (path + ".png"), width, height))
        if ppu != 100:
            densities[path] = ppu
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        list(pool.map(render_one, jobs))
    (out / "PixelsPerUnit.json").write_text(json.dumps(densities, indent=1, sort_keys=True) + "\n")
    print("sprites: %d pictures rendered into %s" % (len(jobs), out))


if __name__ == "__main__":
    main(sys.argv[1:])
