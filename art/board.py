"""The board: the seven pieces, bombs, obstacles with each of their layers, spawners, belts,
portals and the board's own marks. Every picture is 100 x 100 view units."""
from svgkit import *


def piece(colour):
    base, shape = PIECES[colour]
    doc = Doc()
    d = shape_d(shape, 50, 52, 40)
    doc.add(glossy(doc, d, base), sparkle(34, 30, 7))
    return doc


def rocket(horizontal):
    """A striped rocket: its stripes run the way it clears."""
    doc = Doc()
    body = doc.linear([(0, "#ffe9a8"), (0.5, GOLD), (1, GOLD_DARK)], 0, 0, 1, 0)
    parts = [rect(30, 12, 40, 76, 18, fill=INK, opacity=0.3, transform="translate(0,3)"),
             rect(30, 12, 40, 76, 18, fill=body, stroke=shade(GOLD_DARK, -0.3), stroke_width=4)]
    for y in (28, 46, 64):
        parts.append(rect(32, y, 36, 8, 2, fill="#e8423f"))
    parts += [path("M50,2 L62,16 L38,16 Z", fill="#e8423f", stroke=INK, stroke_width=2.5, stroke_linejoin="round"),
              path("M50,98 L62,84 L38,84 Z", fill="#e8423f", stroke=INK, stroke_width=2.5, stroke_linejoin="round"),
              rect(36, 16, 8, 64, 4, fill=WHITE, opacity=0.45)]
    g = group(parts, transform="rotate(90 50 50)" if horizontal else None)
    doc.add(g)
    return doc


def area_bomb():
    doc = Doc()
    body = doc.radial([(0, "#7b6f8c"), (0.6, "#3b3248"), (1, "#17121d")])
    doc.add(circle(50, 58, 34, fill=INK, opacity=0.3, transform="translate(0,3)"),
            circle(50, 58, 34, fill=body, stroke="#120c16", stroke_width=3),
            rect(40, 16, 20, 14, 4, fill="#8d8398", stroke="#120c16", stroke_width=3),
            path("M50,16 Q56,4 70,8", fill="none", stroke=WOOD, stroke_width=4, stroke_linecap="round"),
            sparkle(72, 8, 10, GOLD), ellipse(38, 46, 10, 7, fill=WHITE, opacity=0.5))
    return doc


def color_bomb():
    doc = Doc()
    parts = [circle(50, 52, 40, fill=INK, opacity=0.3, transform="translate(0,3)")]
    colours = [PIECES[c][0] for c in ("red", "orange", "yellow", "green", "cyan", "blue", "purple")]
    for i, c in enumerate(colours):
        a0 = i * 360 / 7
        parts.append(path(_wedge(50, 52, 40, a0, a0 + 360 / 7), fill=c))
    parts += [circle(50, 52, 40, fill="none", stroke=INK, stroke_width=4),
              circle(50, 52, 16, fill=doc.radial([(0, WHITE), (1, "#d8d0e8")]), stroke=INK, stroke_width=3),
              path(shape_d("circle", 50, 52, 40), fill=doc.linear([(0, WHITE, 0.6), (0.5, WHITE, 0)])),
              sparkle(66, 30, 8)]
    doc.add(*parts)
    return doc


def _wedge(cx, cy, r, a0, a1):
    import math
    p0 = (cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0)))
    p1 = (cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1)))
    return "M%g,%g L%.2f,%.2f A%g,%g 0 0,1 %.2f,%.2f Z" % (cx, cy, p0[0], p0[1], r, r, p1[0], p1[1])


def bee(scale=1.0):
    """The flying bomb: a round bee."""
    doc = Doc()
    body = doc.radial([(0, "#fff3a0"), (0.6, GOLD), (1, GOLD_DARK)])
    parts = [ellipse(30, 30, 17, 13, fill="#e6f6ff", stroke=INK, stroke_width=2.5, opacity=0.95),
             ellipse(70, 30, 17, 13, fill="#e6f6ff", stroke=INK, stroke_width=2.5, opacity=0.95),
             ellipse(50, 60, 32, 27, fill=body, stroke=INK, stroke_width=3.5),
             path("M34,46 Q50,40 66,46 L68,54 Q50,48 32,54 Z", fill=INK),
             path("M28,64 Q50,58 72,64 L70,72 Q50,66 30,72 Z", fill=INK),
             circle(42, 57, 3.5, fill=INK), circle(58, 57, 3.5, fill=INK),
             ellipse(40, 50, 7, 4, fill=WHITE, opacity=0.5),
             path("M50,87 L46,96 L54,96 Z", fill=INK)]
    doc.add(group(parts, transform="translate(50 50) scale(%g) translate(-50 -50)" % scale))
    return doc


def crate(layer):
    """Wooden boxes: more planks and bands for more hits."""
    doc = Doc()
    tones = [WOOD, "#a86a35", "#945b2c", "#7f4c24", "#6b3f1e"]
    base = tones[min(layer, 4)]
    parts = [rect(8, 10, 84, 84, 8, fill=INK, opacity=0.3),
             rect(8, 7, 84, 84, 8, fill=doc.linear([(0, shade(base, 0.25)), (1, shade(base, -0.2))]),
                  stroke=shade(base, -0.5), stroke_width=4)]
    for y in (29, 49, 69):
        parts.append(path("M12,%d H88" % y, stroke=shade(base, -0.45), stroke_width=2.5))
    parts.append(path("M14,13 L86,85 M86,13 L14,85", stroke=shade(base, -0.35), stroke_width=7, stroke_linecap="round"))
    for i in range(layer):
        parts.append(rect(8, 15 + i * 17, 84, 6, 2, fill="#8c95a6", stroke="#4b5161", stroke_width=1.5))
    for x, y in ((16, 15), (84, 15), (16, 83), (84, 83)):
        parts.append(circle(x, y, 3.5, fill="#d8dde6", stroke="#4b5161", stroke_width=1.5))
    parts.append(rect(12, 11, 76, 10, 4, fill=WHITE, opacity=0.25))
    doc.add(*parts)
    return doc


def button_piece(layer):
    """Coat buttons: one more ring of thread for each layer."""
    doc = Doc()
    base = ["#e98fb8", "#c86aa8", "#a64f98", "#843b86"][min(layer - 1, 3)]
    doc.add(glossy(doc, shape_d("circle", 50, 50, 40), base))
    for i in range(layer):
        doc.add(circle(50, 50, 32 - i * 5, fill="none", stroke=shade(base, -0.35), stroke_width=2,
                       stroke_dasharray="4 3"))
    for x, y in ((42, 42), (58, 42), (42, 58), (58, 58)):
        doc.add(circle(x, y, 4.5, fill=shade(base, -0.5)))
    return doc


def chest(gold, empty):
    doc = Doc()
    wood = WOOD if gold else "#8a6a5a"
    metal = GOLD if gold else "#b9c2cf"
    parts = [rect(10, 40, 80, 50, 6, fill=INK, opacity=0.3, transform="translate(0,3)"),
             rect(10, 40, 80, 50, 6, fill=doc.linear([(0, shade(wood, 0.2)), (1, shade(wood, -0.25))]),
                  stroke=shade(wood, -0.55), stroke_width=4)]
    if empty:
        parts += [path("M10,40 L22,14 H78 L90,40 Z", fill=shade(wood, -0.3), stroke=shade(wood, -0.55), stroke_width=4,
                       stroke_linejoin="round"),
                  rect(16, 42, 68, 10, 3, fill="#2a1b14", opacity=0.6)]
    else:
        parts += [path("M10,44 Q10,14 50,14 Q90,14 90,44 Z", fill=doc.linear([(0, shade(wood, 0.3)), (1, wood)]),
                       stroke=shade(wood, -0.55), stroke_width=4, stroke_linejoin="round")]
    parts += [rect(8, 40, 84, 9, 3, fill=metal, stroke=shade(metal, -0.5), stroke_width=2),
              rect(42, 44, 16, 20, 4, fill=metal, stroke=shade(metal, -0.5), stroke_width=2.5),
              circle(50, 53, 3, fill=INK)]
    if empty:
        parts.append(sparkle(50, 30, 9, GOLD, 0.8))
    doc.add(*parts)
    return doc


def cloud(layer, dark=False):
    doc = Doc()
    base = ["#ffffff", "#e6e9f2", "#cfd4e3"][min(layer, 2)] if not dark else ["#6f6a80", "#5a5570", "#474360"][min(layer, 2)]
    d = ("M22,74 C8,74 6,54 20,50 C18,34 36,26 46,34 C52,20 76,22 78,40 C94,40 96,62 84,70 C82,78 74,80 66,78 "
         "L30,80 C26,80 22,78 22,74 Z")
    doc.add(path(d, fill=INK, opacity=0.25, transform="translate(0,4)"),
            path(d, fill=doc.radial([(0, WHITE), (0.7, base), (1, shade(base, -0.2))], 0.4, 0.3, 0.8),
                 stroke=shade(base, -0.4), stroke_width=3.5, stroke_linejoin="round"))
    for i in range(layer):
        doc.add(ellipse(50, 56 + i * 7, 26 - i * 4, 3, fill=shade(base, -0.3), opacity=0.7))
    return doc


def ice(layer):
    """Ice over a cell: see-through, thicker and whiter with more layers."""
    doc = Doc()
    alpha = [0.45, 0.62, 0.8][min(layer, 2)]
    parts = [rect(3, 3, 94, 94, 10, fill=doc.linear([(0, "#e8f8ff", alpha), (1, "#7fc8f0", alpha)], 0, 0, 1, 1),
                  stroke="#ffffff", stroke_width=3, stroke_opacity=0.9),
             path("M14,30 L30,14 M14,52 L52,14 M60,86 L86,60", stroke=WHITE, stroke_width=5, stroke_linecap="round",
                  opacity=0.75)]
    for i in range(layer):
        parts.append(path(["M70,20 L60,40 L74,48", "M24,70 L40,62 L36,84"][i], fill="none", stroke="#4a9ccc",
                          stroke_width=2.5, opacity=0.8))
    doc.add(*parts)
    return doc


def grass():
    doc = Doc()
    parts = [rect(3, 3, 94, 94, 10, fill=doc.linear([(0, "#8ed65e", 0.8), (1, "#4f9a36", 0.8)]), stroke="#3f7d2a",
                  stroke_width=3)]
    for x, y in ((18, 30), (40, 20), (66, 28), (82, 48), (26, 62), (54, 56), (72, 80), (36, 86)):
        parts.append(path("M%d,%d l-4,-10 M%d,%d l0,-12 M%d,%d l4,-10" % (x, y, x, y, x, y), stroke="#2f6b22",
                          stroke_width=2.5, stroke_linecap="round"))
    doc.add(*parts)
    return doc


def belt(kind):
    """Conveyor pieces: a belt carrying pieces one cell a move."""
    doc = Doc()
    parts = [rect(3, 3, 94, 94, 8, fill="#6b6f7e", stroke="#3a3d48", stroke_width=3),
             rect(3, 14, 94, 72, 4, fill="#8a8f9e")]
    for x in (14, 38, 62, 86):
        parts.append(path("M%d,30 L%d,50 L%d,70" % (x - 6, x + 4, x - 6), fill="none", stroke="#f2c94c" if kind == 1 else "#7fd0ff",
                          stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
    doc.add(*parts)
    return doc


def bramble(colour, layer):
    """Thorny vines over a piece: a frame so the piece shows through."""
    doc = Doc()
    vine = "#3d8a3a" if colour == "green" else "#a23a3a"
    thick = 7 + layer * 4
    parts = [rect(8, 8, 84, 84, 12, fill="none", stroke=shade(vine, -0.4), stroke_width=thick + 3),
             rect(8, 8, 84, 84, 12, fill="none", stroke=vine, stroke_width=thick)]
    for x, y, a in ((8, 30, 180), (8, 70, 180), (92, 30, 0), (92, 70, 0), (30, 8, 270), (70, 8, 270), (30, 92, 90),
                    (70, 92, 90)):
        parts.append(path("M0,-5 L12,0 L0,5 Z", fill=shade(vine, -0.5),
                          transform="translate(%d %d) rotate(%d)" % (x, y, a)))
    if layer:
        parts.append(path("M10,50 Q50,30 90,50 M50,10 Q30,50 50,90", fill="none", stroke=vine, stroke_width=5,
                          opacity=0.85))
    doc.add(*parts)
    return doc


def honey(layer):
    doc = Doc()
    alpha = 0.55 + 0.1 * layer
    d = "M6,20 Q6,6 20,6 H80 Q94,6 94,20 V70 Q94,80 86,80 Q80,80 80,88 Q80,96 72,96 Q64,96 64,88 V84 H20 Q6,84 6,70 Z"
    doc.add(path(d, fill=doc.linear([(0, "#ffd75e", alpha), (1, "#e08a12", alpha + 0.1)]), stroke="#b86a0c",
                 stroke_width=3),
            ellipse(30, 22, 14, 6, fill=WHITE, opacity=0.55))
    for i in range(layer):
        doc.add(path(polygon_d_hex(24 + i * 14, 60, 7), fill="none", stroke="#b86a0c", stroke_width=2, opacity=0.8))
    return doc


def polygon_d_hex(cx, cy, r):
    return poly_d(polygon_points(cx, cy, r, 6, start=0))


def vase():
    doc = Doc()
    d = "M38,10 H62 V20 Q62,26 70,32 Q86,46 80,70 Q74,92 50,92 Q26,92 20,70 Q14,46 30,32 Q38,26 38,20 Z"
    doc.add(glossy(doc, d, "#3f8fd0"),
            path("M24,56 Q50,66 76,56", fill="none", stroke=WHITE, stroke_width=4, opacity=0.8),
            path("M26,66 Q50,76 74,66", fill="none", stroke=GOLD, stroke_width=3))
    return doc


def spawner(n):
    """Spawners: a pipe mouth with the mark of what it drops."""
    doc = Doc()
    doc.add(rect(6, 18, 88, 64, 14, fill=INK, opacity=0.3, transform="translate(0,3)"),
            rect(6, 18, 88, 64, 14, fill=doc.linear([(0, "#c7ccd8"), (1, "#7d8496")]), stroke="#4b5161", stroke_width=4),
            ellipse(50, 50, 30, 18, fill="#2a2433"))
    colours = ["#e8423f", "#f59a23", "#4cbb47", "#3a6fe0", "#9a4fd0", GOLD]
    doc.add(path("M40,44 L50,58 L60,44 Z", fill=colours[(n - 1) % 6], stroke=WHITE, stroke_width=2))
    for i in range(n):
        doc.add(circle(20 + i * 12, 28, 3, fill=colours[(n - 1) % 6]))
    return doc


def jewel():
    doc = Doc()
    d = "M30,18 H70 L88,40 L50,90 L12,40 Z"
    doc.add(glossy(doc, d, "#e64d9a"),
            path("M12,40 H88 M30,18 L40,40 L50,90 L60,40 L70,18", fill="none", stroke=shade("#e64d9a", -0.45),
                 stroke_width=2.5), sparkle(36, 28, 7))
    return doc


def shell():
    doc = Doc()
    d = "M50,14 C76,14 92,40 88,66 L76,84 H24 L12,66 C8,40 24,14 50,14 Z"
    doc.add(glossy(doc, d, "#f2b8a0"))
    for x in (30, 40, 50, 60, 70):
        doc.add(path("M50,80 L%d,22" % x if x != 50 else "M50,80 L50,16", stroke=shade("#f2b8a0", -0.4), stroke_width=2.5))
    doc.add(rect(36, 80, 28, 10, 4, fill=shade("#f2b8a0", -0.2), stroke=shade("#f2b8a0", -0.45), stroke_width=2))
    return doc


def butterfly():
    doc = Doc()
    c = "#ff7ab8"
    for sx in (1, -1):
        t = "translate(50 0) scale(%d 1) translate(-50 0)" % sx
        doc.add(path("M50,48 C62,20 92,14 90,36 C88,52 70,54 52,52 Z", fill=c, stroke=INK, stroke_width=3, transform=t),
                path("M50,54 C66,56 84,66 74,82 C64,92 54,76 50,58 Z", fill=shade(c, -0.2), stroke=INK, stroke_width=3,
                     transform=t),
                circle(74, 34, 6, fill=WHITE, opacity=0.8, transform=t))
    doc.add(ellipse(50, 56, 5, 22, fill=INK), path("M48,36 Q42,20 36,18 M52,36 Q58,20 64,18", fill="none", stroke=INK,
                                                    stroke_width=2.5))
    return doc


def cat():
    doc = Doc()
    fur = "#f0a04a"
    doc.add(path("M22,40 L26,12 L44,30 Z M78,40 L74,12 L56,30 Z", fill=fur, stroke=INK, stroke_width=3,
                 stroke_linejoin="round"),
            ellipse(50, 56, 36, 32, fill=doc.radial([(0, "#ffd199"), (1, fur)]), stroke=INK, stroke_width=3.5),
            ellipse(37, 52, 5, 7, fill=INK), ellipse(63, 52, 5, 7, fill=INK),
            circle(35, 49, 1.8, fill=WHITE), circle(61, 49, 1.8, fill=WHITE),
            path("M46,64 L54,64 L50,69 Z", fill="#e86a7a"),
            path("M50,69 Q44,76 38,72 M50,69 Q56,76 62,72", fill="none", stroke=INK, stroke_width=2.5),
            path("M16,60 L30,62 M16,70 L30,67 M84,60 L70,62 M84,70 L70,67", stroke=INK, stroke_width=2))
    return doc


def fish():
    doc = Doc()
    doc.add(path("M18,50 C30,24 66,22 80,50 C66,78 30,76 18,50 Z", fill="#5aa9e6", stroke=INK, stroke_width=3.5),
            path("M80,50 L96,34 L96,66 Z", fill="#3f86c4", stroke=INK, stroke_width=3, stroke_linejoin="round"),
            circle(34, 46, 5, fill=WHITE), circle(34, 46, 2.5, fill=INK))
    return doc


def pearl():
    doc = Doc()
    doc.add(circle(50, 53, 34, fill=INK, opacity=0.25),
            circle(50, 50, 34, fill=doc.radial([(0, WHITE), (0.6, "#f1e8f6"), (1, "#b8a8c8")]), stroke="#8a7a9c",
                   stroke_width=3), sparkle(38, 36, 8))
    return doc


def portal(kind):
    doc = Doc()
    c = "#9a4fd0" if kind == 1 else "#2fc7d8"
    doc.add(ellipse(50, 50, 44, 20, fill=doc.radial([(0, "#1d1024"), (0.6, shade(c, -0.3)), (1, c)], 0.5, 0.5, 0.5),
                    stroke=shade(c, 0.4), stroke_width=4),
            ellipse(50, 50, 30, 12, fill="none", stroke=WHITE, stroke_width=2, opacity=0.6,
                    stroke_dasharray="6 5"))
    return doc


def board_tile():
    doc = Doc()
    doc.add(rect(1, 1, 98, 98, 8, fill="#f7e9c6", fill_opacity=0.92, stroke="#d9bf8a", stroke_width=2))
    return doc


def cover(colour, opacity):
    doc = Doc()
    doc.add(rect(0, 0, 100, 100, 10, fill=colour, opacity=opacity))
    return doc


def arrow(direction):
    doc = Doc()
    rot = {"up": 0, "right": 90, "down": 180, "left": 270}[direction]
    doc.add(path("M50,10 L82,46 H62 V88 H38 V46 H18 Z", fill=GOLD, stroke=INK, stroke_width=4, stroke_linejoin="round",
                 transform="rotate(%d 50 50)" % rot))
    return doc


def ring_mark(colour):
    doc = Doc()
    doc.add(circle(50, 50, 40, fill="none", stroke=colour, stroke_width=8),
            circle(50, 50, 40, fill="none", stroke=WHITE, stroke_width=2, opacity=0.7))
    return doc


def nothing():
    doc = Doc()
    doc.add(rect(0, 0, 100, 100, fill="none"))
    return doc


FRAME = "#fff1cf"
FRAME_INK = "#8a5a32"
BAND = 9  # the frame's width in a cell of 100


def frame_piece(kind):
    """The board's frame, one piece of it around a cell: edges (Line), half edges (SLine1 the
    upper or left half, SLine2 the lower or right half), outer corners (LU, RU, LD, RD), and the
    inner corners and half edges of the empty cells beside the board (_N)."""
    doc = Doc()
    inner = kind.endswith("_N")
    name = kind[:-2] if inner else kind
    parts = []

    def band(x, y, w, h):
        parts.append(rect(x, y, w, h, 0, fill=FRAME, stroke=FRAME_INK, stroke_width=2))

    edge = name.split("_")[0]
    if name in ("LU", "RU", "LD", "RD"):
        cx = 0 if name[0] == "L" else 100
        cy = 0 if name[1] == "U" else 100
        if inner:
            # The empty cell's corner where two board edges meet.
            parts.append(circle(cx, cy, BAND * 1.6, fill=FRAME, stroke=FRAME_INK, stroke_width=2))
        else:
            sx = 1 if cx == 0 else -1
            sy = 1 if cy == 0 else -1
            r = 22
            d = ("M%g,%g V%g A%g,%g 0 0,%d %g,%g H%g" %
                 (cx + sx * BAND / 2, 50, cy + sy * (r + BAND / 2), r, r, 1 if sx * sy > 0 else 0,
                  cx + sx * (r + BAND / 2), cy + sy * BAND / 2, 50))
            parts.append(path(d, fill="none", stroke=FRAME_INK, stroke_width=BAND + 4))
            parts.append(path(d, fill="none", stroke=FRAME, stroke_width=BAND))
    else:
        part = name.split("_")[1]  # Line, SLine1, SLine2
        span = {"Line": (0, 100), "SLine1": (0, 50), "SLine2": (50, 100)}[part]
        if edge in ("L", "R"):
            x = 0 if edge == "L" else 100 - BAND
            if inner:
                x = 100 - BAND if edge == "L" else 0
            band(x, span[0], BAND, span[1] - span[0])
        else:
            y = 0 if edge == "U" else 100 - BAND
            if inner:
                y = 100 - BAND if edge == "U" else 0
            band(span[0], y, span[1] - span[0], BAND)
    doc.add(*parts)
    return doc


FRAME_PIECES = [e + "_" + p for e in "LRUD" for p in ("Line", "SLine1", "SLine2")] + ["LU", "RU", "LD", "RD"]


def reshuffle():
    doc = Doc(300, 100)
    doc.add(rect(6, 14, 288, 72, 36, fill="#3a6fe0", stroke=INK, stroke_width=4),
            path("M60,50 a20,20 0 1,1 6,14 M60,50 l-8,-8 M60,50 l10,-6", fill="none", stroke=WHITE, stroke_width=5,
                 stroke_linecap="round"),
            path("M240,50 a20,20 0 1,1 -6,-14 M240,50 l8,8 M240,50 l-10,6", fill="none", stroke=WHITE, stroke_width=5,
                 stroke_linecap="round"))
    return doc
