"""The castle: its land and walls (one unit a side, stretched by the scene), each item of the
item table in its three looks and their icons, the floor tiles, and the characters."""
import json
import math

from svgkit import *

VARIANTS = ["#c0392b", "#2e6fd1", "#3c9a4a", "#c98d2a", "#8e44ad"]


def texture(kind):
    doc = Doc()
    if kind == "sky":
        doc.add(rect(0, 0, 100, 100, fill=doc.linear([(0, "#6fc3ef"), (1, "#d8f1fb")])))
    elif kind == "grass":
        # Stretched over the whole land: soft light patches only, no blades to smear.
        base = "#79c850"
        doc.add(rect(0, 0, 100, 100, fill=doc.linear([(0, shade(base, 0.12)), (1, shade(base, -0.12))])))
        for x, y, rx, ry in ((22, 20, 18, 6), (70, 42, 22, 7), (34, 70, 20, 6), (82, 86, 14, 5), (12, 52, 10, 4)):
            doc.add(ellipse(x, y, rx, ry, fill=shade(base, 0.25), opacity=0.45))
    elif kind == "hedge":
        # The garden's hedge: a ring of clipped bushes round the lawn (drawn at the garden's
        # 2.1 x 1.7 shape and stretched back to it by the scene), open at the top, where the
        # garden's gate stands, between two stone posts.
        doc = Doc(210, 170)
        base = "#4e9a3c"
        band = 16
        gap = (92, 134)  # the gate's opening in the top row
        leaf = doc.linear([(0, shade(base, 0.22)), (1, shade(base, -0.08))])
        # Overlapping round clumps: the dark ones a size larger make one outline round them all.
        ring = []
        for x in range(band, 210 - band + 1, 11):
            ring.append((x, 170 - band))
            if not gap[0] - 6 < x < gap[1] + 6:
                ring.append((x, band))
        for y in range(band + 11, 170 - band - 10, 11):
            ring += [(band, y), (210 - band, y)]
        r = band - 4
        doc.add(*[circle(x, y + 3, r + 3, fill=shade(base, -0.5)) for x, y in ring])
        doc.add(*[circle(x, y, r, fill=leaf) for x, y in ring])
        for i, (x, y) in enumerate(ring):
            dx, dy = ((-4, -4), (3, -5), (-2, 2))[i % 3]
            doc.add(circle(x + dx, y + dy, 3.2, fill=shade(base, 0.32), opacity=0.8))
            doc.add(circle(x - dx, y - dy + 3, 2.2, fill=shade(base, -0.22), opacity=0.8))
        for x in (gap[0] - 4, gap[1] + 4):
            doc.add(rect(x - 8, band - 10, 16, 20, 3, fill=STONE, stroke=STONE_DARK, stroke_width=2.5),
                    rect(x - 10, band - 13, 20, 6, 2, fill=shade(STONE, 0.15), stroke=STONE_DARK, stroke_width=2))
    elif kind == "lawn":
        # The garden's lawn inside the hedge (1.85 x 1.45): mown stripes and a gravel walk from
        # the gate down to a round patch in the middle.
        doc = Doc(185, 145)
        base = "#86cf5a"
        doc.add(rect(0, 0, 185, 145, fill=base))
        for i, x in enumerate(range(0, 185, 23)):
            doc.add(rect(x, 0, 23, 145, fill=shade(base, 0.07 if i % 2 else -0.04)))
        gravel, rim = "#dcc59c", "#c4a878"
        doc.add(path("M97,0 V56 M97,0", stroke=rim, stroke_width=26),
                ellipse(97, 66, 26, 17, fill=rim),
                path("M97,0 V56", stroke=gravel, stroke_width=21),
                ellipse(97, 66, 23, 14.5, fill=gravel))
        for x, y in ((92, 12), (102, 30), (94, 46), (86, 66), (106, 70), (98, 60)):
            doc.add(ellipse(x, y, 3.5, 1.8, fill=rim))
    elif kind == "walk":
        # The walk from the castle's path to the garden's gate (1 x 0.26): its right end goes
        # under the path, its left end rounded under the gate.
        doc = Doc(100, 26)
        gravel, rim = "#dcc59c", "#c4a878"
        doc.add(rect(2, 1, 110, 24, 12, fill=rim), rect(4, 3.5, 110, 19, 9.5, fill=gravel))
        for x, y in ((20, 11), (42, 16), (63, 10), (84, 15)):
            doc.add(ellipse(x, y, 3.5, 1.8, fill=rim))
    elif kind == "hill":
        base = "#8fcf62"
        doc.add(path("M0,100 V60 Q25,10 50,16 Q75,10 100,60 V100 Z", fill=doc.linear([(0, shade(base, 0.2)),
                                                                                      (1, shade(base, -0.1))]),
                     stroke=shade(base, -0.35), stroke_width=2))
    elif kind in ("stone", "stone_dark"):
        base = STONE if kind == "stone" else STONE_DARK
        doc.add(rect(0, 0, 100, 100, fill=base))
        for row in range(5):
            y = row * 20
            off = 0 if row % 2 == 0 else 16
            for col in range(-1, 4):
                x = off + col * 33
                doc.add(rect(x + 1.5, y + 1.5, 30, 17, 3, fill=shade(base, 0.12 if (row + col) % 2 else -0.05),
                             stroke=shade(base, -0.35), stroke_width=1.5))
    elif kind == "wood":
        doc.add(rect(0, 0, 100, 100, fill=WOOD))
        for x in range(0, 100, 20):
            doc.add(rect(x + 1, 0, 18, 100, 2, fill=shade(WOOD, 0.08 if x % 40 else -0.06), stroke=WOOD_DARK, stroke_width=1.5))
    elif kind == "roof":
        doc.add(rect(0, 0, 100, 100, fill="#c0473a"))
        for row in range(5):
            for col in range(6):
                x = col * 20 - (10 if row % 2 else 0)
                doc.add(path("M%d,%d h20 v12 q-10,8 -20,0 Z" % (x, row * 20), fill=shade("#c0473a", 0.1 if col % 2 else -0.1),
                             stroke="#7a2a22", stroke_width=1.5))
    elif kind == "door":
        doc.add(rect(0, 0, 100, 100, fill=WOOD_DARK),
                path("M8,100 V30 Q8,6 50,6 Q92,6 92,30 V100 Z", fill=WOOD, stroke=INK, stroke_width=4))
        for x in (30, 50, 70):
            doc.add(path("M%d,12 V100" % x, stroke=WOOD_DARK, stroke_width=2.5))
        doc.add(circle(72, 60, 5, fill=GOLD, stroke=INK, stroke_width=2))
    elif kind == "window":
        doc.add(rect(0, 0, 100, 100, fill=STONE_DARK),
                path("M12,94 V36 Q12,8 50,8 Q88,8 88,36 V94 Z", fill=doc.linear([(0, "#ffe9a0"), (1, "#f6b93b")]),
                     stroke=INK, stroke_width=5),
                path("M50,10 V94 M12,52 H88", stroke=INK, stroke_width=5))
    elif kind == "cloud":
        doc.add(path("M18,72 C4,72 4,50 20,48 C20,30 40,24 50,34 C58,18 82,22 82,42 C96,44 96,70 80,72 Z", fill=WHITE,
                     opacity=0.95), path("M24,70 H78", stroke="#d8e6f2", stroke_width=4, stroke_linecap="round"))
    elif kind == "path":
        doc.add(rect(0, 0, 100, 100, fill="#dcc59c"), rect(0, 0, 10, 100, fill="#c4a878"), rect(90, 0, 10, 100, fill="#c4a878"))
        for x, y in ((30, 10), (62, 24), (44, 40), (70, 58), (28, 72), (56, 88)):
            doc.add(ellipse(x, y, 6, 3, fill="#c4a878"))
    elif kind == "plaza":
        # Where the path ends: a round gravel patch round a flower bed, its top open to the path.
        gravel, rim = "#dcc59c", "#c4a878"
        doc.add(circle(50, 50, 46, fill=rim), circle(50, 50, 42, fill=gravel), rect(27, 0, 46, 20, fill=gravel),
                circle(50, 54, 22, fill="#6a4a2e", stroke=shade("#6a4a2e", -0.3), stroke_width=2.5),
                circle(50, 54, 18, fill="#4e9a3c"))
        for i in range(8):
            a = i * math.pi / 4
            x, y = 50 + 12 * math.cos(a), 54 + 12 * math.sin(a)
            doc.add(circle(x, y, 4.2, fill=("#e74c3c", "#f5d142", "#ffffff", "#e58ad6")[i % 4], stroke=INK,
                           stroke_width=1))
        doc.add(circle(50, 54, 5, fill="#f5d142", stroke=INK, stroke_width=1))
        for x, y in ((22, 30), (80, 34), (18, 64), (82, 70), (40, 88), (64, 86)):
            doc.add(ellipse(x, y, 3.5, 1.8, fill=rim))
    elif kind == "water":
        doc.add(rect(0, 0, 100, 100, fill=doc.linear([(0, "#5fb8e8"), (1, "#2f86c4")])))
        for y in (20, 45, 70, 92):
            doc.add(path("M6,%d q10,-6 20,0 t20,0 M56,%d q10,-6 20,0" % (y, y - 10), fill="none", stroke=WHITE,
                         stroke_width=3, opacity=0.6, stroke_linecap="round"))
    elif kind == "dust":
        doc.add(circle(50, 54, 40, fill=doc.radial([(0, "#f3e9d8", 0.95), (0.7, "#d9c7a8", 0.7), (1, "#c8b08a", 0)],
                                                  0.5, 0.5, 0.5)),
                circle(38, 44, 14, fill=WHITE, opacity=0.5))
    elif kind == "sparkle":
        doc.add(path("M50,4 L60,40 L96,50 L60,60 L50,96 L40,60 L4,50 L40,40 Z", fill=doc.linear([(0, "#fff7c2"),
                                                                                              (1, GOLD)]),
                     stroke="#b8860b", stroke_width=3, stroke_linejoin="round"),
                circle(50, 50, 8, fill=WHITE))
    elif kind == "outline":
        doc.add(rect(6, 6, 88, 88, 14, fill=WHITE, fill_opacity=0.18, stroke=WHITE, stroke_width=4,
                     stroke_dasharray="10 8", stroke_opacity=0.8))
    else:
        doc.add(rect(0, 0, 100, 100, fill=STONE))
    return doc


def item_glyph(key, colour="#c0392b"):
    """The drawing of a castle thing, in a 100 x 100 box, coloured by its variant."""
    O = dict(stroke=INK, stroke_width=3, stroke_linejoin="round")
    if key == "carpet":
        return (path("M10,36 L90,36 L96,76 L4,76 Z", fill=colour, **O) +
                path("M18,44 L82,44 L86,68 L14,68 Z", fill="none", stroke=GOLD, stroke_width=3) +
                "".join(path("M%d,76 v8" % x, stroke=GOLD, stroke_width=2.5) for x in range(10, 92, 8)))
    if key == "chandelier":
        s = path("M50,4 V30", stroke=INK, stroke_width=3) + path("M16,50 Q50,74 84,50", fill="none", stroke=GOLD_DARK,
                                                                  stroke_width=6)
        s += ellipse(50, 40, 30, 10, fill=GOLD, **O)
        for x in (18, 34, 50, 66, 82):
            s += rect(x - 3, 26, 6, 14, 1, fill=CREAM, **O) + path("M%d,26 q-4,-8 0,-14 q4,6 0,14 Z" % x, fill="#ffb020")
        s += circle(50, 62, 6, fill=colour, **O)
        return s
    if key == "fireplace":
        return (rect(10, 20, 80, 74, 4, fill=STONE, **O) + rect(4, 14, 92, 12, 3, fill=shade(STONE, -0.2), **O) +
                path("M26,94 V56 Q50,34 74,56 V94 Z", fill="#2a1b14", **O) +
                path("M36,92 Q34,72 46,64 Q44,76 52,70 Q60,62 58,50 Q72,66 64,92 Z", fill="#f59a23") +
                path("M44,92 Q44,80 52,76 Q56,84 58,92 Z", fill="#f7d038") + rect(30, 30, 40, 8, 2, fill=colour))
    if key == "gate":
        s = rect(8, 20, 12, 76, 2, fill=STONE, **O) + rect(80, 20, 12, 76, 2, fill=STONE, **O)
        s += path("M20,40 Q50,18 80,40", fill="none", stroke=INK, stroke_width=5)
        for x in range(26, 80, 9):
            s += path("M%d,%d V94" % (x, 40 - 10 * (1 - abs(x - 50) / 30.0)), stroke=colour, stroke_width=4)
        s += rect(20, 60, 60, 5, 1, fill=colour, **O)
        return s
    if key in ("flowerbeds", "flowerbed", "flower", "flowers"):
        s = path("M8,70 Q50,56 92,70 V90 H8 Z", fill="#8a5a32", **O)
        for i, x in enumerate(range(18, 90, 14)):
            s += path("M%d,70 V52" % x, stroke=LEAF_DARK, stroke_width=3)
            s += circle(x, 48, 7, fill=[colour, WHITE, GOLD][i % 3], **O) + circle(x, 48, 2.5, fill=GOLD)
        return s
    if key == "fountain":
        return (ellipse(50, 80, 44, 12, fill=STONE, **O) + path("M6,80 V70 Q50,58 94,70 V80", fill=STONE, **O) +
                ellipse(50, 70, 40, 9, fill="#5fb8e8") + rect(44, 34, 12, 38, 3, fill=STONE, **O) +
                ellipse(50, 34, 22, 6, fill=STONE, **O) +
                path("M50,30 Q40,8 24,40 M50,30 Q60,8 76,40 M50,30 V10", fill="none", stroke="#8fd3f4", stroke_width=4,
                     stroke_linecap="round") + circle(50, 70, 4, fill=colour))
    if key in ("table", "desk"):
        return (rect(8, 40, 84, 12, 3, fill=colour, **O) + rect(14, 52, 8, 40, 2, fill=WOOD, **O) +
                rect(78, 52, 8, 40, 2, fill=WOOD, **O) + ellipse(50, 34, 10, 6, fill=WHITE, **O))
    if key in ("chair", "bench", "sofa", "seat"):
        return (rect(20, 14, 60, 46, 8, fill=colour, **O) + rect(12, 54, 76, 18, 6, fill=shade(colour, 0.15), **O) +
                rect(16, 72, 8, 20, 2, fill=WOOD, **O) + rect(76, 72, 8, 20, 2, fill=WOOD, **O))
    if key in ("bed",):
        return (rect(6, 30, 16, 62, 3, fill=WOOD, **O) + rect(18, 56, 76, 24, 5, fill=colour, **O) +
                rect(22, 46, 22, 14, 6, fill=WHITE, **O) + rect(88, 48, 8, 44, 2, fill=WOOD, **O))
    if key in ("lamp", "candle", "torch"):
        return (path("M30,40 L40,14 H60 L70,40 Z", fill=colour, **O) + rect(46, 40, 8, 44, 2, fill=GOLD, **O) +
                ellipse(50, 88, 20, 6, fill=GOLD, **O))
    if key in ("shelf", "bookshelf", "cupboard", "wardrobe", "cabinet"):
        s = rect(14, 6, 72, 88, 4, fill=WOOD, **O)
        for y in (30, 54, 78):
            s += rect(18, y, 64, 4, 1, fill=WOOD_DARK)
            for i, x in enumerate(range(22, 78, 9)):
                s += rect(x, y - 18, 7, 18, 1, fill=[colour, GOLD, "#3c9a4a", "#2e6fd1"][i % 4], **O)
        return s
    if key in ("oven", "stove", "kitchen", "cooker"):
        return (rect(10, 20, 80, 74, 6, fill="#6b6f7e", **O) + rect(20, 44, 60, 40, 4, fill="#2a2433", **O) +
                path("M34,76 Q40,56 50,60 Q58,52 66,76 Z", fill="#f59a23") + rect(10, 14, 80, 10, 3, fill=colour, **O))
    if key in ("pot", "vase", "plant"):
        return (path("M30,52 H70 L64,92 H36 Z", fill=colour, **O) + path("M50,52 Q30,20 20,30 M50,52 Q70,18 82,28 M50,52 V16",
                                                                         fill="none", stroke=LEAF_DARK, stroke_width=4) +
                circle(20, 30, 8, fill=LEAF, **O) + circle(82, 28, 8, fill=LEAF, **O) + circle(50, 14, 8, fill=LEAF, **O))
    if key in ("statue",):
        return (rect(30, 76, 40, 16, 2, fill=STONE, **O) + circle(50, 26, 12, fill=STONE, **O) +
                path("M36,76 Q34,40 50,40 Q66,40 64,76 Z", fill=STONE, **O) + rect(26, 88, 48, 6, 2, fill=colour))
    if key in ("window", "curtain", "curtains"):
        return (rect(16, 10, 68, 80, 4, fill="#8fd3f4", **O) + path("M16,10 Q26,50 18,90 H34 Q28,50 40,10 Z", fill=colour, **O) +
                path("M84,10 Q74,50 82,90 H66 Q72,50 60,10 Z", fill=colour, **O))
    if key in ("clock",):
        return (rect(32, 8, 36, 86, 6, fill=WOOD, **O) + circle(50, 30, 14, fill=CREAM, **O) +
                path("M50,22 V30 L56,34", fill="none", stroke=INK, stroke_width=3) + circle(50, 66, 6, fill=GOLD, **O))
    if key in ("painting", "picture", "portrait", "mirror"):
        return (rect(14, 14, 72, 72, 4, fill=GOLD, **O) + rect(24, 24, 52, 52, 2, fill="#8fd3f4", **O) +
                path("M24,76 L44,50 L58,64 L66,56 L76,70 V76 Z", fill=colour))
    if key in ("tree", "bush", "hedge"):
        return (rect(44, 60, 12, 32, 3, fill=WOOD, **O) + circle(50, 40, 30, fill=LEAF, **O) +
                circle(36, 30, 6, fill=colour) + circle(62, 46, 6, fill=colour))
    if key in ("well", "pond"):
        return (ellipse(50, 70, 38, 14, fill=STONE, **O) + ellipse(50, 66, 30, 9, fill="#2f86c4") +
                path("M20,66 V24 M80,66 V24 M14,24 H86", stroke=WOOD_DARK, stroke_width=6) +
                path("M10,26 L50,8 L90,26 Z", fill=colour, **O))
    # Anything else: a chest of that colour, so a new row of the table is drawn at once.
    return (rect(14, 40, 72, 50, 6, fill=colour, **O) + path("M14,44 Q14,16 50,16 Q86,16 86,44 Z", fill=shade(colour, 0.2), **O) +
            rect(44, 44, 12, 16, 3, fill=GOLD, **O))


ITEM_WORDS = ["carpet", "chandelier", "fireplace", "gate", "flowerbeds", "flowerbed", "flowers", "flower", "fountain",
              "table", "desk", "chair", "bench", "sofa", "seat", "bed", "lamp", "candle", "torch", "bookshelf", "shelf",
              "cupboard", "wardrobe", "cabinet", "oven", "stove", "cooker", "kitchen", "pot", "vase", "plant", "statue",
              "window", "curtains", "curtain", "clock", "painting", "picture", "portrait", "mirror", "tree", "bush",
              "hedge", "well", "pond"]


def key_of(name):
    words = name.lower().replace("-", "_").split("_")
    for w in ITEM_WORDS:
        if w in words:
            return w
    return ""


def variant_of(name):
    tail = name.rsplit("_", 1)[-1]
    return int(tail) - 1 if tail.isdigit() else sum(map(ord, name)) % len(VARIANTS)


def colour_of(name):
    low = name.lower()
    for word, c in (("red", "#c0392b"), ("blue", "#2e6fd1"), ("green", "#3c9a4a"), ("gold", "#c98d2a"),
                    ("purple", "#8e44ad"), ("white", "#f2f2f2"), ("dusty", "#9a8f80")):
        if word in low.split("_"):
            return c
    return VARIANTS[variant_of(name) % len(VARIANTS)]


def item(name):
    doc = Doc()
    doc.add(ellipse(50, 92, 36, 6, fill=INK, opacity=0.25), item_glyph(key_of(name), colour_of(name)))
    return doc


def item_icon(name):
    doc = Doc()
    doc.add(rect(4, 6, 92, 92, 18, fill=INK, opacity=0.3),
            rect(4, 4, 92, 92, 18, fill=doc.radial([(0, "#fff8e6"), (1, "#f3d9a4")]), stroke=PANEL_RIM, stroke_width=4),
            group([item_glyph(key_of(name), colour_of(name))],
                  transform="translate(50 50) scale(0.74) translate(-50 -50)"))
    return doc


def floor_tile(name):
    """A floor or carpet laid on a room's tiles."""
    doc = Doc()
    low = name.lower()
    c = colour_of(name)
    if "carpet" in low or "rug" in low:
        doc.add(rect(0, 0, 100, 100, fill=c), rect(6, 6, 88, 88, fill="none", stroke=GOLD, stroke_width=4),
                path("M50,18 L82,50 L50,82 L18,50 Z", fill=shade(c, 0.2), stroke=GOLD, stroke_width=3))
    elif "grass" in low or "lawn" in low:
        return texture("grass")
    elif "path" in low or "gravel" in low:
        return texture("path")
    else:
        base = "#b89a74" if "dusty" in low else "#d8b88a"
        doc.add(rect(0, 0, 100, 100, fill=base))
        for row in range(4):
            for col in range(4):
                doc.add(rect(col * 25 + 1, row * 25 + 1, 23, 23, 2, fill=shade(base, 0.1 if (row + col) % 2 else -0.08)))
        if "dusty" in low:
            for x, y in ((20, 30), (70, 60), (40, 80)):
                doc.add(ellipse(x, y, 14, 6, fill="#8a7a66", opacity=0.5))
    return doc


def character(name):
    """A standing character, 0.76 units tall at 300 pixels a unit."""
    import ui
    doc = Doc(100, 160)
    if name == "Cat":
        # Lying low and long: a body, a tail and the board cat's face.
        import board
        cat = board.cat()
        doc = Doc(130, 100)
        doc.defs.extend(cat.defs)
        doc.add(ellipse(70, 94, 50, 5, fill=INK, opacity=0.25),
                path("M104,70 Q128,60 122,36", fill="none", stroke="#f0a04a", stroke_width=8, stroke_linecap="round"),
                ellipse(80, 70, 36, 22, fill="#f0a04a", stroke=INK, stroke_width=3),
                group(cat.body, transform="translate(2 10) scale(0.8)"))
        return doc
    skin, hair, coat, extra = ui.person_looks(name)
    doc.add(ellipse(50, 154, 30, 6, fill=INK, opacity=0.25),
            rect(36, 126, 11, 28, 4, fill="#4a3a5a", stroke=INK, stroke_width=2.5),
            rect(53, 126, 11, 28, 4, fill="#4a3a5a", stroke=INK, stroke_width=2.5),
            path("M26,132 Q24,76 50,72 Q76,76 74,132 Z", fill=coat, stroke=INK, stroke_width=3),
            path("M28,84 L16,118 M72,84 L84,118", stroke=INK, stroke_width=10, stroke_linecap="round"),
            path("M28,84 L16,118 M72,84 L84,118", stroke=coat, stroke_width=6, stroke_linecap="round"),
            circle(50, 46, 24, fill=skin, stroke=INK, stroke_width=3),
            path("M25,48 Q22,16 50,16 Q78,16 75,48 Q70,30 50,30 Q30,30 25,48 Z", fill=hair, stroke=INK, stroke_width=2.5),
            ellipse(41, 48, 3, 4, fill=INK), ellipse(59, 48, 3, 4, fill=INK),
            path("M43,59 Q50,64 57,59", fill="none", stroke=INK, stroke_width=2.5, stroke_linecap="round"),
            rect(44, 98, 12, 6, 2, fill=GOLD))
    if extra == "crown":
        doc.add(path("M34,22 L36,8 L43,15 L50,4 L57,15 L64,8 L66,22 Z", fill=GOLD, stroke=INK, stroke_width=2))
    elif extra == "hat":
        doc.add(path("M20,26 Q50,0 80,26 Z", fill=shade(coat, -0.2), stroke=INK, stroke_width=2.5))
    elif extra == "beard":
        doc.add(path("M32,54 Q50,84 68,54 Q58,64 50,64 Q42,64 32,54 Z", fill=hair, stroke=INK, stroke_width=2))
    return doc


def shadow():
    doc = Doc(100, 40)
    doc.add(ellipse(50, 20, 46, 16, fill=doc.radial([(0, "#000000", 0.45), (1, "#000000", 0)], 0.5, 0.5, 0.5)))
    return doc


FIGURES = {"John": (0.4, 0.76), "Arthur": (0.42, 0.8), "Cat": (0.34, 0.26), "Dezu": (0.36, 0.7), "Brena": (0.36, 0.7)}


def pictures(cat, resources):
    for kind in ("sky", "grass", "hill", "stone", "stone_dark", "wood", "roof", "door", "window", "cloud", "path",
                 "plaza", "water", "outline", "dust", "sparkle"):
        cat.add("Castle/castle_" + kind, texture(kind), 200, ppu=200)
    # Drawn at their blocks' shapes, squeezed to one unit a side like the others (the scene
    # stretches them back).
    for kind, px in (("hedge", 600), ("lawn", 600), ("walk", 300)):
        cat.add("Castle/castle_" + kind, texture(kind), px, px, ppu=px)
    table = resources / "Config" / "Item" / "ItemConfig.json"
    rows = json.loads(table.read_text()).get("data", []) if table.exists() else []
    for row in rows:
        for field in ("Image", "ImageName"):
            for name in filter(None, (row.get(field) or "").split(";")):
                # Items stand 0.76 units wide; the castle camera shows about 300 pixels a unit.
                cat.add(name, item(name), 228, ppu=300)
        for name in filter(None, (row.get("IconImage") or "").split(";")):
            cat.add(name, item_icon(name), 160)
        for name in filter(None, (row.get("Tile") or "").split(";")):
            cat.add(name, floor_tile(name), 200, ppu=200)
    # Drawn at the characters' sizes in the castle (units wide, tall), 300 pixels a unit.
    for name, (w, h) in FIGURES.items():
        cat.add("Roles/Role_" + name, character(name), round(w * 300), round(h * 300), ppu=300)
    cat.add("Roles/Role_Shadow", shadow(), 228, 91, ppu=300)
