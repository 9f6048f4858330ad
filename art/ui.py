"""Interface pictures: icons, boosters, badges, gauges, panels, avatars and frames, portraits,
task icons, room titles and the effects' sparks."""
import json
import math
import re

import glyphs as G
import board
from svgkit import *

BADGE = "#fff4dc"


def icon(glyph, badge=None, badge_shape="circle"):
    """A glyph, on a round badge when badge is a colour."""
    doc = Doc()
    if badge:
        fill = doc.radial([(0, shade(badge, 0.5)), (0.7, badge), (1, shade(badge, -0.25))])
        if badge_shape == "circle":
            doc.add(circle(50, 52, 46, fill=INK, opacity=0.3), circle(50, 50, 46, fill=fill, stroke=INK, stroke_width=3))
        else:
            doc.add(rect(4, 6, 92, 92, 20, fill=INK, opacity=0.3),
                    rect(4, 4, 92, 92, 20, fill=fill, stroke=INK, stroke_width=3))
        doc.add(group([glyph], transform="translate(50 50) scale(0.68) translate(-50 -50)"))
        doc.add(ellipse(40, 22, 24, 9, fill=WHITE, opacity=0.35))
    else:
        doc.add(glyph)
    return doc


def booster(name):
    glyph = {
        "AreaBomb": G.bomb(), "ColorBomb": G.rainbow(), "DoubleBee": G.bee(), "Spoon": G.spoon(),
        "Hammer": G.hammer(), "Glove": G.glove(), "None": "",
    }[name]
    return icon(glyph, "#8fd3f4")


def bar(colour):
    doc = Doc(200, 40)
    doc.add(rect(2, 2, 196, 36, 18, fill=doc.linear([(0, shade(colour, 0.45)), (0.5, colour), (1, shade(colour, -0.3))]),
                 stroke=shade(colour, -0.5), stroke_width=3),
            rect(14, 7, 172, 9, 4.5, fill=WHITE, opacity=0.45))
    return doc


def avatar(i):
    skins = ["#ffd9b8", "#e9b48a", "#c98e62", "#8d5a3b"]
    hair = ["#4a2c1a", "#e0b040", "#b4462a", "#2b2230", "#7a4a22", "#d9d2c8", "#3a2a4a", "#c86a2a"]
    back = ["#8fd3f4", "#b8e08a", "#f7c3d8", "#ffe08a", "#c9b8f0", "#9fe0d8", "#f4b89a", "#b8c8e8"]
    doc = Doc()
    doc.add(circle(50, 50, 48, fill=back[i % 8]),
            path("M18,100 Q18,70 50,70 Q82,70 82,100 Z", fill=["#3a6fe0", "#e8423f", "#4cbb47", "#9a4fd0"][i % 4]),
            circle(50, 46, 22, fill=skins[i % 4], stroke=INK, stroke_width=2.5),
            path("M28,44 Q28,20 50,20 Q72,20 72,44 Q64,30 50,32 Q36,30 28,44 Z" if i % 2 == 0 else
                 "M26,50 Q24,18 50,18 Q76,18 74,50 L70,40 Q50,26 30,40 Z", fill=hair[i], stroke=INK, stroke_width=2),
            circle(42, 48, 2.6, fill=INK), circle(58, 48, 2.6, fill=INK),
            path("M43,57 Q50,62 57,57", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"))
    return doc


def frame(i):
    colours = [GOLD, "#b8c4d4", "#e8423f", "#9a4fd0"]
    c = colours[i % 4]
    doc = Doc()
    doc.add(circle(50, 50, 44, fill="none", stroke=INK, stroke_width=12),
            circle(50, 50, 44, fill="none", stroke=doc.linear([(0, shade(c, 0.5)), (1, shade(c, -0.3))]), stroke_width=8))
    for k in range(i + 1):
        doc.add(sparkle(50 + 44 * [0, 0.7, -0.7, 0][k], 6 + [0, 7, 7, 82][k], 7, WHITE))
    return doc


def portrait(name, looks):
    """A head and shoulders for the speaking box and the role heads."""
    doc = Doc()
    cat = board.cat() if name == "Cat" else None
    if cat is not None:
        # The cat's gradients keep their ids: the disc's own come after them.
        doc._ids = cat._ids
        doc.defs.extend(cat.defs)
    doc.add(circle(50, 50, 48, fill=doc.radial([(0, "#fff8e6"), (1, "#f3d9a4")]), stroke=PANEL_RIM, stroke_width=3))
    if cat is not None:
        doc.body.extend(cat.body)
        return doc
    skin, hair, coat, extra = looks
    doc.add(path("M16,98 Q16,66 50,66 Q84,66 84,98 Z", fill=coat, stroke=INK, stroke_width=3),
            circle(50, 44, 22, fill=skin, stroke=INK, stroke_width=3),
            path("M27,46 Q24,16 50,16 Q76,16 73,46 Q68,30 50,30 Q32,30 27,46 Z", fill=hair, stroke=INK, stroke_width=2.5),
            ellipse(42, 46, 2.8, 3.6, fill=INK), ellipse(58, 46, 2.8, 3.6, fill=INK),
            path("M43,56 Q50,61 57,56", fill="none", stroke=INK, stroke_width=2.4, stroke_linecap="round"),
            circle(36, 53, 4, fill="#f49a9a", opacity=0.5), circle(64, 53, 4, fill="#f49a9a", opacity=0.5))
    if extra == "crown":
        doc.add(path("M36,20 L38,8 L44,14 L50,4 L56,14 L62,8 L64,20 Z", fill=GOLD, stroke=INK, stroke_width=2))
    elif extra == "hat":
        doc.add(path("M22,24 Q50,2 78,24 Z", fill=coat, stroke=INK, stroke_width=2.5))
    elif extra == "beard":
        doc.add(path("M34,54 Q50,80 66,54 Q58,62 50,62 Q42,62 34,54 Z", fill=hair, stroke=INK, stroke_width=2))
    return doc


def silhouette(name, looks):
    """A locked character's head: the portrait's figure as one dark shape on its disc, with a question mark."""
    face = portrait(name, looks)
    doc = Doc()
    doc.defs.extend(face.defs)
    fid = doc.uid("s")
    doc.defs.append('<filter id="%s"><feFlood flood-color="#3b2d4f"/><feComposite in2="SourceAlpha" operator="in"/>'
                    '</filter>' % fid)
    doc.add(face.body[0], group(face.body[1:], filter="url(#%s)" % fid),
            text(50, 64, "?", 36, fill="#fff4dc", opacity=0.9))
    return doc


def role_rows(resources):
    """The rows of the role table (the characters tab of the task dialog)."""
    table = resources / "Config" / "Role" / "RoleConfig.json"
    return json.loads(table.read_text()).get("data", []) if table.exists() else []


PEOPLE = {
    "Brena": ("#ffd9b8", "#b4462a", "#3a6fe0", ""),
    "John": ("#e9b48a", "#4a2c1a", "#f59a23", ""),
    "Dezu": ("#c98e62", "#2b2230", "#9a4fd0", "hat"),
    "Arthur": ("#e9b48a", "#4a2c1a", "#4cbb47", "beard"),
    "Shadow": ("#c9b8f0", "#2b2230", "#3a2a4a", "hat"),
    "King": ("#ffd9b8", "#d9d2c8", "#9a4fd0", "crown"),
    "Queen": ("#ffd9b8", "#e0b040", "#e8423f", "crown"),
    "Cook": ("#e9b48a", "#7a4a22", "#f5f5f5", "hat"),
    "Gardener": ("#c98e62", "#3a2a4a", "#5cb848", "hat"),
}


def person_looks(name):
    if name in PEOPLE:
        return PEOPLE[name]
    h = sum(map(ord, name))
    return (["#ffd9b8", "#e9b48a", "#c98e62"][h % 3], ["#4a2c1a", "#e0b040", "#b4462a", "#2b2230"][h % 4],
            ["#3a6fe0", "#e8423f", "#4cbb47", "#9a4fd0", "#f59a23"][h % 5], ["", "hat", "beard"][h % 3])


def banner(colour, label=None):
    doc = Doc(300, 100)
    doc.add(path("M10,30 L30,20 V80 L10,70 L20,50 Z M290,30 L270,20 V80 L290,70 L280,50 Z", fill=shade(colour, -0.3),
                 stroke=INK, stroke_width=3),
            rect(26, 14, 248, 64, 12, fill=doc.linear([(0, shade(colour, 0.4)), (1, shade(colour, -0.2))]), stroke=INK,
                 stroke_width=3.5), rect(40, 20, 220, 12, 6, fill=WHITE, opacity=0.35))
    if label:
        doc.add(text(150, 58, label, 30, fill=WHITE, stroke=INK, stroke_width=1))
    return doc


def panel(colour=PANEL, rim=PANEL_RIM):
    doc = Doc(200, 200)
    doc.add(rect(4, 8, 192, 188, 28, fill=INK, opacity=0.3),
            rect(4, 4, 192, 188, 28, fill=doc.linear([(0, shade(colour, 0.3)), (1, shade(colour, -0.08))]), stroke=rim,
                 stroke_width=6),
            rect(16, 16, 168, 164, 20, fill="none", stroke=shade(rim, 0.4), stroke_width=2, stroke_dasharray="8 6"))
    return doc


def button(colour):
    doc = Doc(240, 100)
    doc.add(rect(6, 12, 228, 84, 34, fill=shade(colour, -0.45)),
            rect(6, 4, 228, 84, 34, fill=doc.linear([(0, shade(colour, 0.35)), (1, shade(colour, -0.1))]),
                 stroke=shade(colour, -0.45), stroke_width=4),
            rect(24, 12, 192, 22, 11, fill=WHITE, opacity=0.35))
    return doc


def day_card(colour, flat=False):
    """One day of the daily bonus: a rounded card with a band at the top for the day's name and a
    round well for the prize."""
    doc = Doc(180, 190)
    if flat:
        doc.add(rect(4, 4, 172, 182, 26, fill=WHITE))
        return doc
    doc.add(rect(4, 10, 172, 176, 26, fill=INK, opacity=0.3),
            rect(4, 4, 172, 176, 26, fill=doc.linear([(0, shade(colour, 0.3)), (1, shade(colour, -0.15))]),
                 stroke=shade(colour, -0.5), stroke_width=5),
            path("M6.5,48 V30 Q6.5,6.5 30,6.5 H150 Q173.5,6.5 173.5,30 V48 Z", fill=shade(colour, -0.35)),
            circle(90, 108, 58, fill=shade(colour, 0.45), opacity=0.55),
            circle(90, 108, 58, fill="none", stroke=shade(colour, -0.3), stroke_width=3, opacity=0.6),
            rect(20, 54, 140, 10, 5, fill=WHITE, opacity=0.25))
    return doc


def gift_box():
    """The stage's reward: a wrapped box with a ribbon and a bow, a little aglow."""
    doc = Doc()
    red = "#e8423f"
    doc.add(circle(50, 56, 46, fill=doc.radial([(0, "#fff6c8", 0.9), (0.6, GOLD, 0.35), (1, GOLD, 0)], 0.5, 0.5, 0.5)),
            ellipse(50, 92, 34, 5, fill=INK, opacity=0.25),
            rect(18, 46, 64, 44, 5, fill=doc.linear([(0, shade(red, 0.2)), (1, shade(red, -0.25))]), stroke=INK,
                 stroke_width=3.5),
            rect(13, 34, 74, 16, 5, fill=doc.linear([(0, shade(red, 0.45)), (1, red)]), stroke=INK, stroke_width=3.5),
            rect(44, 34, 12, 56, 0, fill=doc.linear([(0, "#fff0a8"), (1, GOLD_DARK)], 0, 0, 1, 0), stroke=INK,
                 stroke_width=3),
            path("M50,34 Q28,6 22,24 Q22,34 50,34 Q72,6 78,24 Q78,34 50,34 Z", fill=GOLD, stroke=INK, stroke_width=3,
                 stroke_linejoin="round"),
            circle(50, 33, 5, fill=GOLD_DARK, stroke=INK, stroke_width=2.5),
            rect(22, 50, 18, 6, 3, fill=WHITE, opacity=0.35),
            sparkle(84, 18, 8, WHITE), sparkle(14, 60, 6, GOLD))
    return doc


def next_mark():
    doc = Doc()
    doc.add(path("M16,30 H84 L50,80 Z", fill="#5a5a5a", opacity=0.5, transform="translate(0 5)"),
            path("M16,30 H84 L50,80 Z", fill=WHITE, stroke="#6a6a6a", stroke_width=4, stroke_linejoin="round"))
    return doc


def plot_bubble():
    """A speech bubble with three dots, its tail at the lower left where the speaker's head is."""
    doc = Doc(120, 90)
    body = "M14,4 H106 Q116,4 116,14 V54 Q116,64 106,64 H34 L6,86 L20,64 H14 Q4,64 4,54 V14 Q4,4 14,4 Z"
    doc.add(path(body, fill="#000000", opacity=0.2, transform="translate(0 3)"),
            path(body, fill=WHITE, stroke="#6a6a6a", stroke_width=3, stroke_linejoin="round"),
            *(circle(x, 34, 7, fill="#5a5a5a") for x in (38, 60, 82)))
    return doc


def idle_bubble():
    """The idle speech bubble's body, in the story bubble's style: white, rounded, its corners in
    the outer quarter so it slices to any text."""
    doc = Doc(80, 80)
    doc.add(rect(2.5, 2.5, 75, 75, 18, fill=WHITE, stroke="#6a6a6a", stroke_width=3))
    return doc


def idle_bubble_arrow():
    """The idle bubble's tail: its tip at the lower left, where the speaker's head is; its top,
    open, meets the body."""
    doc = Doc(26, 27)
    doc.add(path("M7,0 L1.5,25.5 L26,0 Z", fill=WHITE),
            path("M7,0 L1.5,25.5 L26,0", fill="none", stroke="#6a6a6a", stroke_width=3, stroke_linejoin="round"))
    return doc


def glow(colour=GOLD):
    """A soft halo with rays, behind a prize that has just opened."""
    doc = Doc()
    rays = "".join("M50,50 L%g,%g L%g,%g Z" % (50 + 50 * math.cos(math.radians(a - 7)), 50 + 50 * math.sin(math.radians(a - 7)),
                                              50 + 50 * math.cos(math.radians(a + 7)), 50 + 50 * math.sin(math.radians(a + 7)))
                   for a in range(0, 360, 30))
    doc.add(path(rays, fill=shade(colour, 0.4), opacity=0.55),
            circle(50, 50, 42, fill=doc.radial([(0, WHITE, 1), (0.45, shade(colour, 0.3), 0.8), (1, colour, 0)], 0.5, 0.5, 0.5)))
    return doc


def badge():
    """A near-white pill the interface tints (the seventh day's unlimited lives)."""
    doc = Doc(120, 96)
    doc.add(rect(4, 10, 112, 82, 40, fill="#555555", opacity=0.5),
            rect(4, 4, 112, 82, 40, fill=doc.linear([(0, WHITE), (1, "#dcdcdc")]), stroke="#5a5a5a", stroke_width=4),
            rect(22, 12, 76, 18, 9, fill=WHITE, opacity=0.6))
    return doc


def target_plate():
    """A near-white recessed tile the interface tints; corners in the outer quarter so it slices."""
    doc = Doc(200, 200)
    doc.add(rect(4, 8, 192, 188, 36, fill="#000000", opacity=0.22),
            rect(4, 4, 192, 188, 36, fill=doc.linear([(0, WHITE), (1, "#e4ddd2")]), stroke="#8a7a6a", stroke_width=5),
            rect(18, 18, 164, 160, 26, fill=doc.linear([(0, "#d8cfc2"), (0.25, "#f2ece4"), (1, WHITE)])),
            rect(18, 18, 164, 160, 26, fill="none", stroke="#b4a898", stroke_width=2))
    return doc


def spark(colour=WHITE):
    doc = Doc()
    doc.add(circle(50, 50, 46, fill=doc.radial([(0, colour, 1), (0.35, colour, 0.8), (1, colour, 0)], 0.5, 0.5, 0.5)),
            sparkle(50, 50, 40, WHITE, 0.9))
    return doc


def companion(mood):
    """The AI companion's face on its disc, one picture per mood."""
    doc = Doc()
    doc.add(circle(50, 50, 48, fill=doc.radial([(0, "#eaf7ff"), (1, "#a9d8f0")]), stroke=PANEL_RIM, stroke_width=3),
            path("M18,98 Q18,70 50,70 Q82,70 82,98 Z", fill="#4f9bd9", stroke=INK, stroke_width=3),
            path("M50,16 L50,8", stroke=INK, stroke_width=2.5), circle(50, 7, 4, fill=GOLD, stroke=INK, stroke_width=1.5),
            rect(24, 16, 52, 50, 18, fill="#f7f3ea", stroke=INK, stroke_width=3),
            circle(34, 52, 4, fill="#f49a9a", opacity=0.55), circle(66, 52, 4, fill="#f49a9a", opacity=0.55))
    arc_eyes = [path("M34,40 Q39,33 44,40", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round"),
                path("M56,40 Q61,33 66,40", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round")]
    if mood == "common":
        doc.add(ellipse(39, 38, 3.2, 4.2, fill=INK), ellipse(61, 38, 3.2, 4.2, fill=INK),
                path("M42,52 Q50,57 58,52", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"))
    elif mood == "glad":
        doc.add(*arc_eyes)
        doc.add(path("M38,50 Q50,62 62,50", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round"))
    elif mood == "laugh":
        doc.add(*arc_eyes)
        doc.add(path("M38,48 Q50,48 62,48 Q60,62 50,62 Q40,62 38,48 Z", fill="#c8485a", stroke=INK, stroke_width=2.5),
                ellipse(30, 44, 2.5, 4, fill="#7fd0ff"), ellipse(70, 44, 2.5, 4, fill="#7fd0ff"))
    elif mood == "surprised":
        doc.add(circle(39, 38, 5.5, fill=WHITE, stroke=INK, stroke_width=2.5), circle(39, 38, 2.5, fill=INK),
                circle(61, 38, 5.5, fill=WHITE, stroke=INK, stroke_width=2.5), circle(61, 38, 2.5, fill=INK),
                path("M33,27 Q39,23 45,27", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"),
                path("M55,27 Q61,23 67,27", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"),
                ellipse(50, 55, 4.5, 5.5, fill="#c8485a", stroke=INK, stroke_width=2.2))
    elif mood == "worried":
        doc.add(ellipse(39, 40, 3, 3.8, fill=INK), ellipse(61, 40, 3, 3.8, fill=INK),
                path("M33,32 L44,29", fill="none", stroke=INK, stroke_width=2.4, stroke_linecap="round"),
                path("M56,29 L67,32", fill="none", stroke=INK, stroke_width=2.4, stroke_linecap="round"),
                path("M42,56 Q50,50 58,56", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"),
                path("M72,22 Q75,28 72,31 Q69,28 72,22 Z", fill="#7fd0ff", stroke=INK, stroke_width=1.2))
    elif mood == "thinking":
        doc.add(ellipse(41, 36, 3, 3.8, fill=INK), ellipse(63, 36, 3, 3.8, fill=INK),
                path("M35,29 L45,31", fill="none", stroke=INK, stroke_width=2.2, stroke_linecap="round"),
                path("M44,54 L57,53", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"),
                circle(80, 24, 3, fill=WHITE, stroke=INK, stroke_width=1.2),
                circle(86, 15, 4, fill=WHITE, stroke=INK, stroke_width=1.2))
    return doc


def pictures(cat, resources):
    interface_pictures(cat)
    el2 = "Textures/Elements2/"
    for name in ("AreaBomb", "ColorBomb", "DoubleBee", "Spoon", "Hammer", "Glove", "None"):
        cat.add(el2 + name, booster(name), 160)
    cat.add(el2 + "rate_stars", _row_of_stars(), 300)
    cat.add(el2 + "mail", icon(G.mail("#8fd3f4")), 160)
    cat.add(el2 + "icon_noti", icon(G.bell(GOLD), "#3a6fe0"), 128)
    cat.add(el2 + "icon_noti_1", icon(G.bell("#b8b1c4", off=True), "#8c95a6"), 128)
    cat.add(el2 + "Conncted-Button", icon(G.link("#4cbb47"), "#e6f6e0", "square"), 128)
    cat.add(el2 + "DisConncted-Button", icon(G.link("#8c95a6", broken=True), "#eeeeee", "square"), 128)
    # The language list's flags, by the engine's language names (Persian is "Unknown").
    for language, flag in FLAGS.items():
        cat.add(el2 + language, _flag(*flag), 128)
    # Reward icons of the castle's stage rewards.
    cat.add(el2 + "heart", icon(G.heart()), 128)
    cat.add(el2 + "hammer", booster("Hammer"), 128)
    cat.add(el2 + "glove", booster("Glove"), 128)
    cat.add(el2 + "icon-01jinbi", icon(G.coin()), 128)
    # The goods of the shop's packs, by goods id 1 to 6.
    shop = "Textures/Shop/"
    for picture, name in (("zhadantong", "AreaBomb"), ("huangguan", "ColorBomb"), ("shuangmifeng", "DoubleBee"),
                          ("shaozi", "Spoon"), ("chuizi", "Hammer"), ("shoutao", "Glove")):
        cat.add(shop + picture, booster(name), 96)
    bi = "Textures/ButtonIcon/"
    cat.add(bi + "castle_rename", icon(G.castle(), "#f59a23"), 128)
    cat.add(bi + "setting", icon(G.gear("#fff4dc")), 128)
    cat.add(bi + "language", icon(G.globe("#8fd3f4"), "#3a6fe0"), 128)
    cat.add(bi + "instagram", icon(G.camera("#f7c3d8"), "#c13584", "square"), 128)
    cat.add(bi + "shezhi_sound_1", icon(G.speaker(WHITE), "#4cbb47"), 128)
    cat.add(bi + "shezhi_sound_close_1", icon(G.speaker("#d8d0e8", off=True), "#8c95a6"), 128)
    cat.add(bi + "shezhi_music_1", icon(G.note(WHITE), "#4cbb47"), 128)
    cat.add(bi + "shezhi_music_close_1", icon(G.note("#d8d0e8", off=True), "#8c95a6"), 128)
    cat.add("Textures/UI/stage_gift", icon(G.gift()), 160)
    # The daily bonus: a card per day, locked or open, its padlock, tick and glow.
    cat.add("Textures/UI/daily_locked", day_card("#d9654a"), 180, 190)
    cat.add("Textures/UI/daily_open", day_card("#5cb848"), 180, 190)
    cat.add("Textures/UI/daily_flash", day_card(WHITE, flat=True), 180, 190)
    cat.add("Textures/UI/lock", icon(G.lock()), 128)
    cat.add("Textures/UI/daily_glow", glow(), 200)
    # The conversation's "tap for the next line" mark: a near-white triangle the panel tints.
    cat.add("Textures/UI/next", next_mark(), 64)
    cat.add("Textures/UI/plot_bubble", plot_bubble(), 240, 180)
    cat.add("Textures/UI/idle_bubble", idle_bubble(), 80)
    cat.add("Textures/UI/idle_bubble_arrow", idle_bubble_arrow(), 26, 27)
    cat.add("Textures/UI/tick", icon(G.check(WHITE), "#4cbb47"), 96)
    cat.add("Textures/UI/cross", icon(G.cross(WHITE), "#e8423f"), 96)
    cat.add("Textures/UI/stage_box", gift_box(), 300)
    cat.add("Textures/UI/badge", badge(), 120, 96)
    # The castle's side buttons, each a glyph on its badge.
    cu = "Textures/CastleUI/"
    for name, glyph, back in (("task", G.scroll(), "#f59a23"), ("inbox", G.mail("#fff4dc"), "#3a6fe0"),
                               ("chat", G.chat(), "#4cbb47"), ("event", G.trophy(), "#9a4fd0"),
                               ("bank", G.coin(), "#f49ab8"), ("sale", G.gift(), "#f6c33b"),
                               ("combo", G.sparkles(), "#e8423f"), ("profile", "", "#b8ab98"),
                               ("tournament", G.crown(), "#3a6fe0")):
        cat.add(cu + name, icon(glyph, back), 190)
    # Behind each target's picture (the target notice, the level-start dialog, the level's counters).
    cat.add("Textures/UI/target_plate", target_plate(), 200)
    cat.add("Textures/UI/juanzhou", icon(G.scroll()), 128)
    for i in range(8):
        cat.add("Avatars/avatar_%d" % i, avatar(i), 160)
    for i in range(4):
        cat.add("Frames/frame_%d" % i, frame(i), 180)
    cat.add("UiSprites/network_disconnection", icon(G.wifi_off(), "#fff4dc"), 128)
    for mood in ("common", "glad", "laugh", "surprised", "worried", "thinking"):
        cat.add("Textures/ChatBot/companion_" + mood, companion(mood), 360)
    for name in list(PEOPLE) + ["Cat"]:
        cat.add("Textures/RoleHead/" + name, portrait(name, person_looks(name)), 200)
    # Every head of the role table, and the silhouette shown while its row is locked.
    for row in role_rows(resources):
        name = row.get("Image")
        if not name:
            continue
        looks = None if name == "Cat" else person_looks(name)
        cat.add("Textures/RoleHead/" + name, portrait(name, looks), 200)
        if row.get("HideImage"):
            cat.add("Textures/RoleHead/" + row["HideImage"], silhouette(name, looks), 200)
    # The character card's arrows to the neighbouring characters.
    for side, turn in (("right", 90), ("left", -90)):
        cat.add("Textures/UI/role_arrow_" + side,
                icon(group([G.arrow(WHITE)], transform="rotate(%d 50 50)" % turn), "#f59a23"), 128)
    for n in range(1, 5):
        cat.add("Textures/Combo/%d" % n, _combo(n), 240)
    skill_glyphs = [G.bomb(), G.rainbow(), G.bee(), G.spoon(), G.hammer(), G.glove(), G.crown()]
    for n in range(1, 8):
        cat.add("Textures/SkillElements/%d" % n, icon(skill_glyphs[n - 1], "#ffe08a"), 128)
    for name, colour in (("lvtiao", "#4cbb47"), ("baitiao", "#eeeeee"), ("lantiao", "#3a6fe0"),
                         ("chengtiao", "#f59a23"), ("hongtiao", "#e8423f"), ("huangtiao", "#f7d038"),
                         ("zitiao", "#9a4fd0")):
        cat.add("Textures/GameScene/" + name, bar(colour), 200)
    cat.add("Green", _dot("#4cbb47"), 64)
    cat.add("yellow", _dot("#f7d038"), 64)
    hc = "Textures/HardChangeUI/"
    for name, colour in (("button_tongyong2", "#3a6fe0"), ("button_tongyong", "#4cbb47"), ("red", "#e8423f"),
                         ("button_ruzhan", "#4cbb47"), ("button_ruzhan_kn", "#f59a23"), ("button_ruzhan_cjkn", "#e0443a")):
        cat.add(hc + name, button(colour), 240)
    for name, colour in (("taitou", "#3a6fe0"), ("taitou_hardlevel", "#f59a23"), ("taitou_superhardlevel", "#e0443a")):
        cat.add(hc + name, banner(colour), 300)
    for name, colour, rim in (("tongyongmianban", PANEL, PANEL_RIM), ("mianban_hardlevel", "#ffe2c4", "#d9782a"),
                              ("mianban_superhardlevel", "#fde0dc", "#c0392b"), ("tongyongxiaoban2", "#fff8ea", "#d9b07a"),
                              ("xiaoban_hardlevel_1", "#fff0e0", "#e09a5a"), ("xiaoban_superhardlevel_1", "#fdecea", "#d0604f"),
                              ("tongyongxiaoban3", "#f7ecd4", "#c9a56a"), ("xiaoban_hardlevel_2", "#ffe8d0", "#d08040"),
                              ("xiaoban_superhardlevel_2", "#fbe4e0", "#c05040"), ("tishidi", "#fffaf0", "#d9c4a0")):
        cat.add(hc + name, panel(colour, rim), 200)
    cat.add(hc + "touxiang", avatar(0), 160)
    cat.add("Textures/GameElements/icon_collect_huaping", board.vase(), 128)
    for name, glyph, colour in (("awesom", G.star(GOLD), "#3a6fe0"), ("Amazing", G.crown(), "#9a4fd0"),
                                ("tennif", G.sparkles(), "#e8423f"), ("magnif", G.magnet(), "#4cbb47")):
        cat.add("Textures/GameElements/" + name, icon(glyph, colour), 152, ppu=200)
    for path_, direction in (("Textures/Editor/col", "up"), ("Textures/Editor/row", "right")):
        cat.add(path_, board.arrow(direction), 128)
    # The level editor's marks: belts, the cat's path, areas.
    cat.add("s1/trans", board.belt(1), 128)
    cat.add("Textures/Elements1/transporter", icon(G.arrow("#8fd3f4")), 128)
    cat.add("Textures/Elements1/transporterStart", icon(G.play("#8fd3f4"), "#3a6fe0"), 128)
    cat.add("Textures/Elements1/cat", icon(G.arrow("#f0a04a")), 128)
    cat.add("Textures/Elements1/catStart", portrait("Cat", None), 128)
    cat.add("Textures/Elements1/area", board.ring_mark("#9a4fd0"), 128)
    for kind in ("jewel", "fly", "rc", "area", "color", "shell", "2fs", "2frc", "2fa", "2cs", "3frca", "3rcas"):
        cat.add("Editor/build_" + kind, _spawner_mark(kind), 128)
    # The cell's own pictures: its tile, the flow arrow, the dark mask and the move tip.
    cat.add("bg", board.board_tile(), 156, ppu=200)
    cat.add("DirTip", board.arrow("up"), 76, ppu=200)
    cat.add("Mask", board.cover("#1d1024", 0.55), 156, ppu=200)
    cat.add("Tip", board.ring_mark(GOLD), 156, ppu=200)
    cat.add("Peral", board.pearl(), 152, ppu=200)
    # Stand-by looks the bombs and special pieces wear.
    standby = {"StandbyHBomb": board.rocket(True), "StandbyVBomb": board.rocket(False),
               "StandbyBomb": board.area_bomb(), "StandbyCBomb": board.color_bomb(), "DX_StandbyBee": board.bee(),
               "StandbyShell": board.shell(), "StandbyRing": board.ring_mark(GOLD), "StandbyCat": board.cat(),
               "StandbyFish": board.fish(), "StandbyTreasure": board.chest(True, False)}
    for name, doc in standby.items():
        cat.add(name, doc, 152, ppu=200)
    cat.add("Effects/spark", spark(), 64)
    # One per stage of the story (GeneralConfig.MaxStage, 8).
    stage_colours = ["#3a6fe0", "#4cbb47", "#f59a23", "#9a4fd0", "#e8423f", "#2fa8b8", "#c8609a", "#8a6a3a"]
    for stage in range(1, 9):
        cat.add("Textures/RoomName/room_%d" % stage, banner(stage_colours[stage - 1]), 300)
        cat.add("Textures/RoomEffect/room_%d" % stage, _glow(), 256)
    # The conversations' portraits: every PERSON_MOOD picture the chapter scripts name.
    for name in sorted(conversation_pictures(resources)):
        person, _, mood = name.partition("_")
        cat.add("Textures/Role/" + name, speaker(person, mood), 420, 560)
    # Task icons: one per task of the chapters, drawn from the words of its name.
    for task_file in sorted((resources / "Config" / "Task").glob("chapter*.json")):
        for row in json.loads(task_file.read_text()).get("data", []):
            name = row.get("TitleImage")
            if name:
                cat.add("Textures/TaskIcon/" + name, task_icon(name), 160)


def conversation_pictures(resources):
    """The fourth field of each conversation line (key|name key|role|picture|side; lines apart
    by ';')."""
    names = set()
    for script in sorted((resources / "Config" / "Plot").glob("Chapter*.xml")):
        for content in re.findall(r'Content="([^"]*)"', script.read_text(encoding="utf-8")):
            for line in content.split(";"):
                fields = line.split("|")
                if len(fields) >= 4 and re.fullmatch(r"[A-Za-z0-9_]+", fields[3]):
                    names.add(fields[3])
    return names


# The speakers' looks by the pictures' person names (the butler is John, the knight Arthur).
SPEAKERS = {"Butler": "John", "Knight": "Arthur", "Maid": ("#ffd9b8", "#7a4a22", "#e8423f", "")}


def speaker(person, mood):
    """A speaker from the waist up, 3:4, for the conversation panels; the mood sets the brows,
    the eyes and the mouth."""
    looks = SPEAKERS.get(person, person)
    looks = person_looks(looks) if isinstance(looks, str) else looks
    skin, hair, coat, extra = looks
    mood = mood.lower()
    doc = Doc(300, 400)
    parts = [ellipse(150, 392, 120, 10, fill=INK, opacity=0.2),
             # Shoulders and coat, with a collar.
             path("M40,400 Q40,270 150,262 Q260,270 260,400 Z", fill=coat, stroke=INK, stroke_width=6),
             path("M118,266 L150,312 L182,266", fill=shade(coat, 0.5), stroke=INK, stroke_width=4),
             rect(132, 222, 36, 48, 10, fill=shade(skin, -0.1), stroke=INK, stroke_width=5),
             # Head, ears, hair.
             circle(78, 170, 16, fill=skin, stroke=INK, stroke_width=5),
             circle(222, 170, 16, fill=skin, stroke=INK, stroke_width=5),
             ellipse(150, 160, 74, 84, fill=skin, stroke=INK, stroke_width=6),
             path("M76,162 Q66,66 150,64 Q234,66 224,162 Q210,110 150,108 Q96,110 76,162 Z", fill=hair, stroke=INK,
                  stroke_width=5),
             circle(108, 192, 12, fill="#f49a9a", opacity=0.45), circle(192, 192, 12, fill="#f49a9a", opacity=0.45)]
    if person == "Brena":
        # Long hair down to the shoulders.
        parts.insert(1, path("M70,170 Q60,300 96,300 L100,200 Z M230,170 Q240,300 204,300 L200,200 Z", fill=hair,
                             stroke=INK, stroke_width=5))
    brow = {"surprised": (-10, 0), "glad": (-4, 0), "excited": (-8, 0), "worried": (0, 8), "thinking": (0, -6)}
    lift, tilt = brow.get(mood, (0, 0))
    for side in (-1, 1):
        x = 150 + side * 32
        inner = tilt if side == -1 else -tilt if mood == "thinking" else tilt
        parts.append(path("M%g,%g L%g,%g" % (x - 14 * side, 130 + lift - inner, x + 14 * side, 128 + lift),
                          stroke=INK, stroke_width=6, stroke_linecap="round"))
        if mood in ("glad", "excited"):
            parts.append(path("M%g,156 Q%g,144 %g,156" % (x - 10, x, x + 10), fill="none", stroke=INK,
                              stroke_width=5, stroke_linecap="round"))
        else:
            r = 9 if mood == "surprised" else 7
            parts += [ellipse(x, 154, r, r + 3, fill=INK), circle(x + 2, 150, 2.5, fill=WHITE)]
    mouth = {
        "glad": path("M124,196 Q150,226 176,196 Z", fill="#a83a3a", stroke=INK, stroke_width=4),
        "excited": path("M118,192 Q150,236 182,192 Z", fill="#a83a3a", stroke=INK, stroke_width=4),
        "surprised": ellipse(150, 206, 12, 16, fill="#a83a3a", stroke=INK, stroke_width=4),
        "worried": path("M128,210 Q150,196 172,210", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"),
        "thinking": path("M136,206 L166,200", stroke=INK, stroke_width=5, stroke_linecap="round"),
    }.get(mood, path("M128,198 Q150,216 172,198", fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    parts.append(mouth)
    if extra == "beard":
        parts.append(path("M96,196 Q150,276 204,196 Q186,222 150,224 Q114,222 96,196 Z", fill=hair, stroke=INK,
                          stroke_width=4))
    elif extra == "hat":
        parts.append(path("M70,104 Q150,30 230,104 Z", fill=coat, stroke=INK, stroke_width=5))
    elif extra == "crown":
        parts.append(path("M104,78 L110,44 L128,62 L150,34 L172,62 L190,44 L196,78 Z", fill=GOLD, stroke=INK,
                          stroke_width=4))
    if mood == "excited":
        parts += [sparkle(58, 70, 16, GOLD), sparkle(246, 96, 12, GOLD)]
    elif mood == "worried":
        parts.append(path("M232,120 q10,16 0,24 q-10,-8 0,-24 Z", fill="#8fd3f4", stroke=INK, stroke_width=3))
    elif mood == "thinking":
        parts += [circle(236, 84, 8, fill=WHITE, stroke=INK, stroke_width=3),
                  circle(256, 60, 12, fill=WHITE, stroke=INK, stroke_width=3)]
    elif mood == "surprised":
        parts.append(path("M240,60 v30 M240,102 v4", stroke=GOLD_DARK, stroke_width=8, stroke_linecap="round"))
    doc.add(*parts)
    return doc


def task_icon(name):
    """A task's icon from the words of its name: a person, the cat, a castle thing, or a star."""
    import castle as C
    words = name.lower().split("_")[1:]
    for person in PEOPLE:
        if person.lower() in words:
            return portrait(person, person_looks(person))
    if "cat" in words:
        return portrait("Cat", None)
    if "arrival" in words:
        return icon(G.castle(), "#ffe08a")
    if "gate" in words or "door" in words:
        return icon(G.door(), "#ffe08a")
    key = C.key_of(name)
    if key:
        return icon(C.item_glyph(key), "#ffe08a")
    return icon(G.star(GOLD), "#ffe08a")


def _row_of_stars():
    doc = Doc(300, 100)
    for i in range(5):
        doc.add(path(shape_d("star", 30 + i * 60, 52, 26), fill=GOLD, stroke=INK, stroke_width=3))
    return doc


# How each flag is drawn: bands across ("h", top first) or up ("v", left first) with their widths,
# and an emblem on top.
FLAGS = {
    "Unknown": ("h", (("#239f40", 1), (WHITE, 1), ("#da0000", 1)), "emblem:#da0000"),
    "English": ("cross", (("#012169", 1),), None),
    "French": ("v", (("#0055a4", 1), (WHITE, 1), ("#ef4135", 1)), None),
    "Spanish": ("h", (("#aa151b", 1), ("#f1bf00", 2), ("#aa151b", 1)), None),
    "German": ("h", (("#000000", 1), ("#dd0000", 1), ("#ffce00", 1)), None),
    "Portuguese": ("v", (("#006600", 2), ("#ff0000", 3)), "disc:#ffcc00:40"),
    "Japanese": ("h", ((WHITE, 1),), "disc:#bc002d:50"),
    "Korean": ("h", ((WHITE, 1),), "taeguk"),
    "Russian": ("h", ((WHITE, 1), ("#0039a6", 1), ("#d52b1e", 1)), None),
    "Italian": ("v", (("#009246", 1), (WHITE, 1), ("#ce2b37", 1)), None),
    "Chinese": ("h", (("#de2910", 1),), "star:#ffde00"),
}


def _flag(way, bands, emblem):
    """A waving-free flag card: 88 x 64 with a rounded ink rim, clipped bands inside."""
    doc = Doc()
    x0, y0, w, h = 6, 18, 88, 64
    clip = doc.uid("flag")
    doc.defs.append('<clipPath id="%s"><rect x="%g" y="%g" width="%g" height="%g" rx="8"/></clipPath>' % (clip, x0, y0, w, h))
    parts = []
    total = sum(n for _, n in bands)
    at = 0.0
    for colour, n in bands:
        size = (w if way == "v" else h) * n / total
        if way == "v":
            parts.append(rect(x0 + at, y0, size + 0.6, h, fill=colour))
        else:
            parts.append(rect(x0, y0 + at, w, size + 0.6, fill=colour))
        at += size
    cx, cy = x0 + w / 2, y0 + h / 2
    if way == "cross":
        # A simple union flag: diagonals, then the broad cross.
        parts += [path("M%g,%g L%g,%g M%g,%g L%g,%g" % (x0, y0, x0 + w, y0 + h, x0 + w, y0, x0, y0 + h), stroke=WHITE,
                       stroke_width=12),
                  path("M%g,%g L%g,%g M%g,%g L%g,%g" % (x0, y0, x0 + w, y0 + h, x0 + w, y0, x0, y0 + h),
                       stroke="#c8102e", stroke_width=4),
                  path("M%g,%g H%g M%g,%g V%g" % (x0, cy, x0 + w, cx, y0, y0 + h), stroke=WHITE, stroke_width=18),
                  path("M%g,%g H%g M%g,%g V%g" % (x0, cy, x0 + w, cx, y0, y0 + h), stroke="#c8102e", stroke_width=10)]
    kind, _, rest = (emblem or "").partition(":")
    if kind == "disc":
        colour, _, where = rest.partition(":")
        ex = x0 + w * float(where) / 100.0
        parts.append(circle(ex, cy, 16 if where == "50" else 13, fill=colour, stroke=INK if where != "50" else "none",
                            stroke_width=1.5))
    elif kind == "emblem":
        parts.append(path("M%g,%g q-6,4 0,10 q6,-6 0,-10 M%g,%g q-8,0 -8,4 M%g,%g q8,0 8,4" % (cx, cy - 6, cx - 2, cy + 2,
                                                                                              cx + 2, cy + 2),
                          fill="none", stroke=rest, stroke_width=2.2, stroke_linecap="round"))
    elif kind == "taeguk":
        parts += [path("M%g,%g a12,12 0 0,1 24,0 a6,6 0 0,1 -12,0 a6,6 0 0,0 -12,0 Z" % (cx - 12, cy), fill="#cd2e3a"),
                  path("M%g,%g a12,12 0 0,0 24,0 a6,6 0 0,1 -12,0 a6,6 0 0,0 -12,0 Z" % (cx - 12, cy), fill="#0047a0")]
        for bx, by in ((x0 + 14, y0 + 12), (x0 + w - 14, y0 + 12), (x0 + 14, y0 + h - 12), (x0 + w - 14, y0 + h - 12)):
            parts.append(path("M%g,%g h10 M%g,%g h10 M%g,%g h10" % (bx - 5, by - 4, bx - 5, by, bx - 5, by + 4),
                              stroke="#000000", stroke_width=2))
    elif kind == "star":
        parts.append(path(shape_d("star", x0 + 18, y0 + 17, 10), fill=rest))
        for k, (sx, sy) in enumerate(((34, 8), (40, 14), (40, 23), (34, 29))):
            parts.append(path(shape_d("star", x0 + sx, y0 + sy, 3.4), fill=rest))
    doc.add(group(parts, clip_path="url(#%s)" % clip),
            rect(x0, y0, w, 18, 8, fill=WHITE, opacity=0.18),
            rect(x0, y0, w, h, 8, fill="none", stroke=INK, stroke_width=3))
    return doc


def _combo(n):
    doc = Doc(240, 120)
    colour = ["#4cbb47", "#3a6fe0", "#f59a23", "#e8423f"][n - 1]
    label = ["Good", "Great", "Super", "Amazing"][n - 1]
    doc.add(text(120, 80, label, 52, fill=colour, stroke=INK, stroke_width=3, font_style="italic"),
            sparkle(24, 30, 12, GOLD), sparkle(220, 92, 10, GOLD))
    return doc


def _dot(colour):
    doc = Doc()
    doc.add(circle(50, 50, 44, fill=doc.radial([(0, shade(colour, 0.5)), (1, colour)]), stroke=INK, stroke_width=5))
    return doc


def _glow():
    doc = Doc()
    doc.add(circle(50, 50, 48, fill=doc.radial([(0, "#fff6c8", 0.9), (0.5, GOLD, 0.4), (1, GOLD, 0)], 0.5, 0.5, 0.5)))
    for a in range(0, 360, 30):
        doc.add(path("M50,50 L48,4 L52,4 Z", fill=WHITE, opacity=0.5, transform="rotate(%d 50 50)" % a))
    return doc


def _spawner_mark(kind):
    glyph = {"jewel": G.star("#e64d9a"), "fly": G.bee(), "rc": G.arrow(), "area": G.bomb(), "color": G.rainbow(),
             "shell": G.letter("#f2b8a0", "S")}.get(kind)
    if glyph is None:
        glyph = G.letter("#3a6fe0", re.sub("[^0-9]", "", kind) or "?")
    return icon(glyph, "#c7ccd8", "square")


def tintable(kind):
    """Near-white pictures the interface tints with its colours; their corners lie in the outer
    quarter so they slice to any size."""
    doc = Doc(200, 200)
    if kind == "panel":
        doc.add(rect(4, 10, 192, 186, 40, fill="#000000", opacity=0.25),
                rect(4, 4, 192, 186, 40, fill=doc.linear([(0, "#ffffff"), (1, "#eee6da")]), stroke="#b89a7a",
                     stroke_width=6),
                rect(18, 18, 164, 158, 28, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.9))
    elif kind == "title":
        doc.add(rect(4, 4, 192, 192, 40, fill=doc.linear([(0, "#ffffff"), (1, "#ebe6e0")]), stroke="#6a5a4a",
                     stroke_width=6),
                rect(20, 14, 160, 40, 20, fill="#ffffff", opacity=0.4))
    elif kind == "button":
        doc.add(rect(4, 16, 192, 180, 48, fill="#6a6a6a"),
                rect(4, 4, 192, 180, 48, fill=doc.linear([(0, "#ffffff"), (1, "#ececec")]), stroke="#5a5a5a",
                     stroke_width=5),
                rect(24, 14, 152, 44, 22, fill="#ffffff", opacity=0.55))
    elif kind == "close":
        doc = Doc()
        doc.add(circle(50, 53, 46, fill="#555555"), circle(50, 50, 46, fill=doc.linear([(0, "#ffffff"), (1, "#c8c8c8")]),
                                                        stroke="#5a5a5a", stroke_width=3),
                ellipse(50, 24, 30, 10, fill="#ffffff", opacity=0.6))
    return doc


def start_background():
    doc = Doc(90, 160)
    doc.add(rect(0, 0, 90, 160, fill=doc.linear([(0, "#5fb8ec"), (0.6, "#bfe6fa"), (1, "#fff2d0")])))
    for x, y, s in ((14, 22, 1.0), (66, 38, 0.8), (30, 62, 0.6), (78, 12, 0.5)):
        doc.add(group([path("M0,10 C-8,10 -8,0 0,0 C2,-8 14,-8 16,0 C24,0 24,10 16,10 Z", fill=WHITE, opacity=0.9)],
                      transform="translate(%g %g) scale(%g)" % (x, y, s)))
    doc.add(path("M0,112 Q22,96 45,108 Q70,94 90,106 V160 H0 Z", fill="#8fcf62"),
            path("M0,124 Q30,110 60,122 Q78,116 90,120 V160 H0 Z", fill="#5cb848"),
            path("M0,140 Q45,128 90,140 V160 H0 Z", fill="#4a9a3a"))
    return doc


def start_castle():
    doc = Doc(100, 100)
    stone = doc.linear([(0, "#e4dccf"), (1, "#b8ab98")])
    dark = doc.linear([(0, "#c9bfae"), (1, "#998c7a")])
    roof = doc.linear([(0, "#e8604f"), (1, "#a8322a")])
    parts = [ellipse(50, 94, 44, 5, fill=INK, opacity=0.25)]
    for x in (10, 72):
        parts += [rect(x, 30, 18, 62, 2, fill=dark, stroke=INK, stroke_width=1.5),
                  path("M%g,31 L%g,12 L%g,31 Z" % (x - 3, x + 9, x + 21), fill=roof, stroke=INK, stroke_width=1.5),
                  path("M%g,42 v-4 a3,3 0 0,1 6,0 v4 Z" % (x + 6), fill="#ffd966", stroke=INK, stroke_width=1),
                  path("M%g,12 v-7 l6,2 -6,2" % (x + 9), fill="#e8423f", stroke=INK, stroke_width=0.8)]
    parts += [rect(26, 40, 48, 52, 2, fill=stone, stroke=INK, stroke_width=1.5)]
    for i in range(5):
        parts.append(rect(26 + i * 10, 35, 7, 6, 1, fill=stone, stroke=INK, stroke_width=1.2))
    parts += [rect(38, 20, 24, 22, 1, fill=stone, stroke=INK, stroke_width=1.5),
              path("M35,21 L50,4 L65,21 Z", fill=roof, stroke=INK, stroke_width=1.5),
              path("M46,32 v-4 a4,4 0 0,1 8,0 v4 Z", fill="#ffd966", stroke=INK, stroke_width=1),
              path("M40,92 V74 Q50,62 60,74 V92 Z", fill=WOOD, stroke=INK, stroke_width=1.5),
              path("M50,66 V92", stroke=WOOD_DARK, stroke_width=1),
              path("M31,56 v-5 a3,3 0 0,1 6,0 v5 Z M63,56 v-5 a3,3 0 0,1 6,0 v5 Z", fill="#ffd966", stroke=INK,
                   stroke_width=1),
              path("M50,4 v-4 l7,2 -7,2", fill="#3a6fe0", stroke=INK, stroke_width=0.8)]
    doc.add(*parts)
    return doc


def start_logo():
    doc = Doc(300, 80)
    doc.add(path("M6,22 L30,14 V70 L6,62 L18,42 Z M294,22 L270,14 V70 L294,62 L282,42 Z", fill="#a8322a", stroke=INK,
                 stroke_width=3),
            rect(24, 6, 252, 62, 14, fill=doc.linear([(0, "#f9a35b"), (1, "#c0561f")]), stroke=INK, stroke_width=3.5),
            rect(36, 10, 228, 14, 7, fill=WHITE, opacity=0.35), sparkle(40, 14, 9, GOLD), sparkle(262, 58, 7, GOLD))
    return doc


def interface_pictures(cat):
    for kind in ("panel", "title", "button", "close"):
        cat.add("Textures/UI/dialog_" + kind, tintable(kind), 200 if kind != "close" else 128)
    cat.add("Textures/StartScene/start_background", start_background(), 540, 960)
    cat.add("Textures/StartScene/start_castle", start_castle(), 900)
    cat.add("Textures/StartScene/start_logo", start_logo(), 900)
    # Behind the board: 8.5 x 15 units, more than any phone's view of the game scene.
    cat.add("Textures/GameScene/game_background", game_background(), 540, 960, ppu=63.5)


def game_background():
    doc = Doc(90, 160)
    doc.add(rect(0, 0, 90, 160, fill=doc.linear([(0, "#4a3a78"), (0.5, "#3b5f8f"), (1, "#2f7a6a")])))
    for x, y, r, o in ((12, 20, 10, 0.10), (70, 34, 14, 0.08), (30, 120, 16, 0.08), (80, 140, 9, 0.12), (50, 70, 22, 0.05),
                       (8, 90, 7, 0.12), (84, 96, 6, 0.12)):
        doc.add(circle(x, y, r, fill=WHITE, opacity=o))
    for x, y in ((20, 40), (64, 12), (40, 150), (76, 118), (10, 140)):
        doc.add(sparkle(x, y, 2.5, WHITE, 0.5))
    return doc
