"""Glyphs for icons, each drawn in a 100 x 100 box in one colour with the house ink outline."""
from svgkit import *

O = dict(stroke=INK, stroke_width=4, stroke_linejoin="round", stroke_linecap="round")


def speaker(c, off=False):
    parts = [path("M18,40 H34 L54,22 V78 L34,60 H18 Z", fill=c, **O)]
    if off:
        parts.append(path("M64,36 L86,64 M86,36 L64,64", fill="none", stroke="#e8423f", stroke_width=8,
                          stroke_linecap="round"))
    else:
        parts.append(path("M64,38 Q72,50 64,62 M72,28 Q88,50 72,72", fill="none", stroke=c, stroke_width=6,
                          stroke_linecap="round"))
    return "".join(parts)


def note(c, off=False):
    parts = [path("M38,70 V24 L78,16 V62", fill="none", stroke=INK, stroke_width=8, stroke_linecap="round",
                  stroke_linejoin="round"),
             path("M38,70 V24 L78,16 V62", fill="none", stroke=c, stroke_width=4, stroke_linecap="round"),
             ellipse(30, 72, 12, 9, fill=c, **O), ellipse(70, 64, 12, 9, fill=c, **O)]
    if off:
        parts.append(path("M18,18 L84,84", stroke="#e8423f", stroke_width=8, stroke_linecap="round"))
    return "".join(parts)


def gear(c):
    import math
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 40 if i % 2 == 0 else 30
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    return path(rounded_poly_d(pts, 3), fill=c, **O) + circle(50, 50, 12, fill=WHITE, **O)


def globe(c):
    return (circle(50, 50, 36, fill=c, **O) +
            path("M14,50 H86 M50,14 Q30,50 50,86 M50,14 Q70,50 50,86 M22,30 H78 M22,70 H78", fill="none", stroke=INK,
                 stroke_width=3))


def bell(c, off=False):
    s = path("M50,14 Q74,16 74,46 V62 L84,74 H16 L26,62 V46 Q26,16 50,14 Z", fill=c, **O) + circle(50, 82, 7, fill=c, **O)
    if off:
        s += path("M18,18 L84,84", stroke="#e8423f", stroke_width=8, stroke_linecap="round")
    return s


def camera(c):
    return (rect(14, 28, 72, 52, 14, fill=c, **O) + circle(50, 54, 15, fill=WHITE, **O) +
            circle(72, 40, 4, fill=INK))


def pen(c):
    return (path("M22,78 L28,60 L66,22 L80,36 L42,74 Z", fill=c, **O) + path("M22,78 L28,60 L42,74 Z", fill=CREAM, **O))


def mail(c):
    return rect(12, 24, 76, 54, 8, fill=c, **O) + path("M14,28 L50,56 L86,28", fill="none", **O)


def star(c):
    return path(shape_d("star", 50, 52, 40), fill=c, **O)


def coin(c=GOLD):
    return (circle(50, 50, 38, fill=c, **O) + circle(50, 50, 28, fill="none", stroke=shade(c, -0.4), stroke_width=3) +
            text(50, 62, "$", 34, fill=shade(c, -0.5)))


def heart(c="#e8423f"):
    return path(shape_d("heart", 50, 52, 38), fill=c, **O)


def scroll(c=CREAM):
    return (rect(24, 18, 52, 64, 6, fill=c, **O) + rect(16, 12, 68, 14, 7, fill=shade(WOOD, 0.2), **O) +
            rect(16, 74, 68, 14, 7, fill=shade(WOOD, 0.2), **O) +
            path("M34,38 H66 M34,50 H66 M34,62 H58", stroke=shade(c, -0.5), stroke_width=4, stroke_linecap="round"))


def gift(c="#e8423f"):
    return (rect(14, 42, 72, 44, 6, fill=c, **O) + rect(10, 30, 80, 16, 5, fill=shade(c, 0.15), **O) +
            rect(44, 30, 12, 56, 0, fill=GOLD, **O) +
            path("M50,30 Q30,8 26,24 Q26,32 50,30 Q70,8 74,24 Q74,32 50,30 Z", fill=GOLD, **O))


def lock(c=GOLD):
    return (path("M32,46 V32 Q32,14 50,14 Q68,14 68,32 V46", fill="none", stroke=INK, stroke_width=10) +
            path("M32,46 V32 Q32,14 50,14 Q68,14 68,32 V46", fill="none", stroke="#b8b1c4", stroke_width=5) +
            rect(22, 44, 56, 42, 8, fill=c, **O) + circle(50, 62, 6, fill=INK))


def check(c="#4cbb47"):
    return path("M18,52 L40,74 L84,26", fill="none", stroke=INK, stroke_width=16, stroke_linecap="round",
                stroke_linejoin="round") + path("M18,52 L40,74 L84,26", fill="none", stroke=c, stroke_width=9,
                                                 stroke_linecap="round", stroke_linejoin="round")


def cross(c="#e8423f"):
    return path("M24,24 L76,76 M76,24 L24,76", stroke=INK, stroke_width=18, stroke_linecap="round") + path(
        "M24,24 L76,76 M76,24 L24,76", stroke=c, stroke_width=10, stroke_linecap="round")


def plus(c="#4cbb47"):
    return path("M50,18 V82 M18,50 H82", stroke=INK, stroke_width=20, stroke_linecap="round") + path(
        "M50,18 V82 M18,50 H82", stroke=c, stroke_width=11, stroke_linecap="round")


def castle(c=STONE):
    return (path("M16,86 V40 H28 V30 H38 V40 H46 V24 H54 V40 H62 V30 H72 V40 H84 V86 Z", fill=c, **O) +
            path("M42,86 V66 Q50,56 58,66 V86 Z", fill=WOOD_DARK, **O) +
            path("M46,24 L50,10 L54,24 Z", fill="#e8423f", **O))


def hammer(c="#8c95a6"):
    return (rect(44, 40, 12, 50, 4, fill=WOOD, **O, transform="rotate(35 50 50)") +
            rect(20, 14, 60, 28, 6, fill=c, **O, transform="rotate(35 50 50)"))


def spoon(c="#c8d0dc"):
    return (ellipse(50, 30, 18, 22, fill=c, **O, transform="rotate(-30 50 50)") +
            rect(45, 48, 10, 44, 5, fill=c, **O, transform="rotate(-30 50 50)"))


def glove(c="#e8423f"):
    return (path("M30,86 V52 Q22,44 24,36 Q28,30 34,38 V22 Q34,14 41,14 Q48,14 48,22 V18 Q48,10 55,10 Q62,10 62,18"
                 " V22 Q62,16 68,16 Q76,16 76,24 V62 Q76,86 56,86 Z", fill=c, **O) +
            rect(28, 78, 50, 14, 5, fill=WHITE, **O))


def bomb(c="#3b3248"):
    return (circle(48, 58, 30, fill=c, **O) + rect(40, 20, 16, 12, 3, fill="#8d8398", **O) +
            path("M48,20 Q54,8 66,10", fill="none", stroke=WOOD, stroke_width=4) + sparkle(68, 10, 9, GOLD))


def rainbow(c=None):
    cols = ["#e8423f", "#f59a23", "#f7d038", "#4cbb47", "#3a6fe0"]
    return "".join(path("M%d,76 A%d,%d 0 0,1 %d,76" % (14 + i * 7, 36 - i * 7, 36 - i * 7, 86 - i * 7), fill="none",
                        stroke=col, stroke_width=7) for i, col in enumerate(cols)) + circle(50, 76, 6, fill=WHITE, **O)


def bee(c=GOLD):
    return (ellipse(34, 36, 14, 10, fill="#e6f6ff", **O) + ellipse(66, 36, 14, 10, fill="#e6f6ff", **O) +
            ellipse(50, 60, 28, 22, fill=c, **O) + path("M38,48 V72 M52,44 V78", stroke=INK, stroke_width=6) +
            circle(66, 56, 3, fill=INK))


def crown(c=GOLD):
    return (path("M14,74 L20,30 L36,50 L50,22 L64,50 L80,30 L86,74 Z", fill=c, **O) +
            rect(14, 72, 72, 12, 4, fill=shade(c, -0.2), **O) + circle(50, 56, 6, fill="#e8423f", **O))


def clock(c=WHITE):
    return circle(50, 50, 38, fill=c, **O) + path("M50,26 V50 L66,60", fill="none", stroke=INK, stroke_width=6,
                                                  stroke_linecap="round")


def people(c="#3a6fe0"):
    return (circle(36, 34, 14, fill=c, **O) + path("M12,84 Q12,54 36,54 Q60,54 60,84 Z", fill=c, **O) +
            circle(66, 38, 12, fill=shade(c, 0.3), **O) + path("M48,84 Q50,60 66,60 Q88,60 88,84 Z", fill=shade(c, 0.3), **O))


def chat(c=WHITE):
    return path("M14,26 Q14,14 26,14 H74 Q86,14 86,26 V58 Q86,70 74,70 H40 L22,86 V70 Q14,70 14,58 Z", fill=c, **O) + \
        circle(34, 42, 5, fill=INK) + circle(50, 42, 5, fill=INK) + circle(66, 42, 5, fill=INK)


def link(c="#4cbb47", broken=False):
    s = (rect(12, 38, 40, 24, 12, fill="none", stroke=INK, stroke_width=12) + rect(12, 38, 40, 24, 12, fill="none",
                                                                                   stroke=c, stroke_width=6))
    x = 56 if broken else 48
    s += rect(x, 38, 40, 24, 12, fill="none", stroke=INK, stroke_width=12) + rect(x, 38, 40, 24, 12, fill="none",
                                                                                  stroke=c, stroke_width=6)
    if broken:
        s += path("M50,20 L54,32 M58,80 L54,68", stroke="#e8423f", stroke_width=5, stroke_linecap="round")
    return s


def wifi_off(c="#8c95a6"):
    return (path("M14,42 Q50,10 86,42 M26,56 Q50,34 74,56 M38,70 Q50,60 62,70", fill="none", stroke=c, stroke_width=8,
                 stroke_linecap="round") + circle(50, 82, 6, fill=c) +
            path("M18,18 L84,84", stroke="#e8423f", stroke_width=8, stroke_linecap="round"))


def play(c="#4cbb47"):
    return path("M32,18 L82,50 L32,82 Z", fill=c, **O)


def flag(c):
    return rect(12, 22, 76, 56, 6, fill=c, **O) + path("M12,41 H88 M12,59 H88", stroke=WHITE, stroke_width=6)


def question(c="#3a6fe0"):
    return circle(50, 50, 38, fill=c, **O) + text(50, 66, "?", 48, fill=WHITE)


def letter(c, ch):
    return circle(50, 50, 38, fill=c, **O) + text(50, 64, ch, 40, fill=WHITE)


def arrow(c=GOLD):
    return path("M50,12 L84,48 H64 V88 H36 V48 H16 Z", fill=c, **O)


def magnet(c="#e8423f"):
    return path("M20,20 H40 V54 Q40,66 50,66 Q60,66 60,54 V20 H80 V54 Q80,86 50,86 Q20,86 20,54 Z", fill=c, **O) + \
        rect(20, 20, 20, 12, 0, fill="#d8dde6", **O) + rect(60, 20, 20, 12, 0, fill="#d8dde6", **O)


def trophy(c=GOLD):
    return (path("M28,14 H72 V40 Q72,64 50,64 Q28,64 28,40 Z", fill=c, **O) +
            path("M28,24 H16 Q16,44 30,46 M72,24 H84 Q84,44 70,46", fill="none", **O) +
            rect(44, 62, 12, 14, 0, fill=c, **O) + rect(30, 76, 40, 10, 3, fill=shade(c, -0.2), **O))


def door(c=WOOD):
    return path("M24,88 V30 Q24,12 50,12 Q76,12 76,30 V88 Z", fill=c, **O) + circle(64, 54, 4, fill=GOLD, **O)


def sparkles(c=GOLD):
    return sparkle(40, 44, 30, c) + sparkle(72, 72, 14, c) + sparkle(76, 24, 10, WHITE)


def hand(c="#ffd9b8"):
    return path("M40,88 V40 Q40,30 48,30 Q56,30 56,40 V52 L74,56 Q84,58 82,70 L78,88 Z", fill=c, **O) + path(
        "M48,12 V22 M30,20 L36,28 M66,20 L60,28", stroke=GOLD, stroke_width=5, stroke_linecap="round")
