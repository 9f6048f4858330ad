"""The in-level guide and the tutorials: the pointing hand, the guide's character, the tutorials'
arrow and the obstacle introduction panels (six board cells showing what the level brings)."""
import re

import board
import ui
from svgkit import *

SKIN = "#ffe2c6"
CUFF = "#3a6fe0"


def hand():
    """A pointing hand, the tip of its finger at (26, 6) of the 100 x 100 box: the guide puts that
    point on the cell it shows."""
    doc = Doc()
    o = dict(stroke=INK, stroke_width=4, stroke_linejoin="round", stroke_linecap="round")
    palm = ("M20,10 Q20,2 26,2 Q32,2 32,10 V42 Q36,36 42,38 Q48,40 48,46 Q52,40 58,42 Q64,44 64,50 "
            "Q68,46 74,48 Q80,51 80,58 V74 Q80,90 66,94 H44 Q30,94 24,80 L12,58 Q8,50 14,48 Q20,46 24,54 L26,60 Z")
    doc.add(path(palm, fill=INK, opacity=0.25, transform="translate(3 4)"),
            path(palm, fill=doc.linear([(0, WHITE), (1, SKIN)], 0, 0, 1, 1), **o),
            path("M48,46 V58 M64,50 V60", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round"),
            rect(36, 86, 40, 12, 4, fill=CUFF, **o),
            ellipse(24, 12, 3, 5, fill=WHITE, opacity=0.8))
    return doc


def arrow():
    """The tutorials' arrow, pointing down at the control they teach."""
    doc = Doc(90, 110)
    d = "M30,4 H60 V54 H84 L45,104 L6,54 H30 Z"
    doc.add(path(d, fill=INK, opacity=0.3, transform="translate(0 4)"),
            path(d, fill=doc.linear([(0, "#ffe98a"), (1, GOLD_DARK)]), stroke=INK, stroke_width=4,
                 stroke_linejoin="round"),
            path("M36,10 V58", stroke=WHITE, stroke_width=5, stroke_linecap="round", opacity=0.6))
    return doc


def _inside(doc, picture, x, y, size):
    """Another drawing (100 x 100) placed at (x, y) with the given size; its gradients get names
    of this picture, so two drawings' "l1" stay apart."""
    prefix = doc.uid("in") + "_"
    rename = lambda text: re.sub(r'(id="|url\(#)', lambda m: m.group(1) + prefix, text)
    doc.defs.extend(rename(d) for d in picture.defs)
    return group([rename(b) for b in picture.body], transform="translate(%g %g) scale(%g)" % (x, y, size / 100.0))


# What each panel shows on its six cells, row by row (top row first): a list of layers per cell,
# drawn bottom first. "" is a plain tile.
def _layers():
    honey, fly, cloud, dark = board.honey(1), board.butterfly(), board.cloud(0), board.cloud(1, dark=True)
    red, blue, green = board.piece("red"), board.piece("blue"), board.piece("green")
    return {
        # The hand-made levels' introductions: honey over butterflies, clouds, belts, grass, a mix.
        "lvshu": [[[fly, honey], [red], [fly, honey]], [[honey], [fly, honey], [blue]]],
        "shutengtiao": [[[cloud], [red], [dark]], [[blue], [cloud], [green]]],
        "lvshu_caoping": [[[board.belt(1), red], [board.belt(1), blue], [board.belt(1), green]],
                          [[board.belt(2), green], [board.belt(2), red], [board.belt(2), blue]]],
        "xiangzi": [[[board.grass(), red], [board.grass(), blue], [green]], [[board.grass(), green], [red], [blue]]],
        "shu": [[[board.belt(1), red], [honey], [cloud]], [[blue, board.bramble("green", 0)], [board.ice(0), green], [board.vase()]]],
        # The designed levels' introductions.
        "fengmi_hudie": [[[fly, honey], [red], [fly, honey]], [[blue], [fly, honey], [green]]],
        "tengtiao": [[[red, board.bramble("green", 0)], [blue], [green, board.bramble("red", 1)]],
                     [[blue], [red, board.bramble("green", 1)], [green]]],
        "jiezhi": [[[board.jewel()], [red], [blue]], [[green], [blue], [board.jewel()]]],
        "heidong_pingguo": [[[board.vase()], [red], [blue]], [[green], [board.vase()], [red]]],
        "1yun": [[[cloud], [red], [cloud]], [[blue], [board.cloud(1)], [green]]],
        "cuansongmen": [[[red], [board.portal(1)], [blue]], [[green], [board.portal(2)], [red]]],
        "wuyun": [[[dark], [red], [board.cloud(2, dark=True)]], [[blue], [dark], [green]]],
        "cuansongdai2": [[[board.belt(1), red], [board.belt(1), blue], [board.belt(1), green]],
                         [[board.belt(2), green], [board.belt(2), red], [board.belt(2), blue]]],
        "shoushihe": [[[board.chest(False, False)], [red], [board.chest(True, False)]],
                      [[blue], [board.chest(False, True)], [green]]],
    }


PANELS = tuple(_layers())


def panel(name):
    """Six board cells, 3 x 2, on a wooden tray, showing the obstacle the level brings."""
    rows = _layers()[name]
    doc = Doc(330, 220)
    doc.add(rect(4, 10, 322, 206, 24, fill=INK, opacity=0.3),
            rect(4, 4, 322, 206, 24, fill=doc.linear([(0, shade(WOOD, 0.25)), (1, WOOD_DARK)]), stroke=INK,
                 stroke_width=4))
    tile = board.board_tile()
    for r, row in enumerate(rows):
        for c, layers in enumerate(row):
            x, y = 19 + c * 100, 11 + r * 100
            doc.add(_inside(doc, tile, x, y, 96))
            for layer in layers:
                doc.add(_inside(doc, layer, x + 4, y + 4, 88))
    doc.add(sparkle(300, 24, 12, GOLD), sparkle(26, 196, 9, GOLD))
    return doc


def pictures(cat, resources):
    cat.add("Textures/Guide/hand", hand(), 240)
    cat.add("Textures/Guide/arrow", arrow(), 180, 220)
    cat.add("Textures/Guide/role", ui.speaker("Brena", "glad"), 300, 400)
    for name in PANELS:
        cat.add("Effect/Eff/UI/eff_ui_6gongge_" + name, panel(name), 660, 440)
