"""Small SVG drawing kit shared by the picture families: palette, shapes, gradients, glyphs."""
import math

# One palette for the whole game: warm, saturated, with a dark plum ink for outlines.
INK = "#3b2640"
WHITE = "#ffffff"
GOLD = "#f6c33b"
GOLD_DARK = "#b9801a"
WOOD = "#b5773f"
WOOD_DARK = "#7a4a22"
STONE = "#b8b1c4"
STONE_DARK = "#7d7590"
LEAF = "#5cb848"
LEAF_DARK = "#2f7a2d"
SKY = "#8fd3f4"
CREAM = "#fff4dc"
PANEL = "#fdf1d6"
PANEL_RIM = "#c98d4a"

# The seven board colours: far apart in hue and in lightness, each with its own shape.
PIECES = {
    "red": ("#e8423f", "square"),
    "orange": ("#f59a23", "hexagon"),
    "yellow": ("#f7d038", "star"),
    "green": ("#4cbb47", "circle"),
    "cyan": ("#2fc7d8", "drop"),
    "blue": ("#3a6fe0", "diamond"),
    "purple": ("#9a4fd0", "heart"),
}


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def shade(c, t):
    """t > 0 lightens towards white, t < 0 darkens towards the ink."""
    return mix(c, WHITE, t) if t >= 0 else mix(c, "#1d1024", -t)


class Doc:
    """One picture: a view box of size x size (or w x h), defs collected as they are used."""

    def __init__(self, w=100, h=None):
        self.w = w
        self.h = h if h is not None else w
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, stem):
        self._ids += 1
        return "%s%d" % (stem, self._ids)

    def radial(self, stops, cx=0.38, cy=0.32, r=0.75):
        gid = self.uid("r")
        s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (o, c, "" if a == 1 else ' stop-opacity="%g"' % a)
                    for o, c, a in _stops(stops))
        self.defs.append('<radialGradient id="%s" cx="%g" cy="%g" r="%g">%s</radialGradient>' % (gid, cx, cy, r, s))
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("l")
        s = "".join('<stop offset="%g" stop-color="%s"%s/>' % (o, c, "" if a == 1 else ' stop-opacity="%g"' % a)
                    for o, c, a in _stops(stops))
        self.defs.append('<linearGradient id="%s" x1="%g" y1="%g" x2="%g" y2="%g">%s</linearGradient>'
                         % (gid, x1, y1, x2, y2, s))
        return "url(#%s)" % gid

    def add(self, *parts):
        self.body.extend(parts)
        return self

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
                '<defs>%s</defs>%s</svg>\n' % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body)))


def _stops(stops):
    out = []
    for s in stops:
        if len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(s)
    return out


def attrs(**kw):
    return "".join(' %s="%s"' % (k.rstrip("_").replace("_", "-"), v) for k, v in kw.items() if v is not None)


def path(d, **kw):
    return '<path d="%s"%s/>' % (d, attrs(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%g" cy="%g" r="%g"%s/>' % (cx, cy, r, attrs(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g"%s/>' % (cx, cy, rx, ry, attrs(**kw))


def rect(x, y, w, h, r=0, **kw):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g"%s/>' % (x, y, w, h, r, attrs(**kw))


def text(x, y, s, size, **kw):
    kw.setdefault("font_family", "DejaVu Sans")
    kw.setdefault("font_weight", "bold")
    kw.setdefault("text_anchor", "middle")
    return '<text x="%g" y="%g" font-size="%g"%s>%s</text>' % (x, y, size, attrs(**kw), s)


def group(parts, **kw):
    return "<g%s>%s</g>" % (attrs(**kw), "".join(parts))


def polygon_points(cx, cy, r, n, start=-90, inner=None):
    pts = []
    count = n * 2 if inner else n
    for i in range(count):
        a = math.radians(start + i * 360.0 / count)
        rr = (inner if (inner and i % 2) else r)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def poly_d(pts, close=True):
    d = "M" + " L".join("%.2f,%.2f" % p for p in pts)
    return d + (" Z" if close else "")


def rounded_poly_d(pts, radius):
    """A polygon with its corners rounded by quadratic curves."""
    n = len(pts)
    d = []
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = _toward(p1, p0, radius)
        b = _toward(p1, p2, radius)
        d.append(("M" if i == 0 else "L") + "%.2f,%.2f Q%.2f,%.2f %.2f,%.2f" % (a[0], a[1], p1[0], p1[1], b[0], b[1]))
    return " ".join(d) + " Z"


def _toward(p, q, dist):
    dx, dy = q[0] - p[0], q[1] - p[1]
    length = math.hypot(dx, dy) or 1
    t = min(dist / length, 0.5)
    return (p[0] + dx * t, p[1] + dy * t)


def shape_d(shape, cx=50, cy=50, r=40):
    """Outline of a board shape centred at (cx, cy) filling about r."""
    if shape == "circle":
        return "M%g,%g a%g,%g 0 1,0 %g,0 a%g,%g 0 1,0 %g,0 Z" % (cx - r, cy, r, r, 2 * r, r, r, -2 * r)
    if shape == "square":
        return rounded_poly_d([(cx - r * .86, cy - r * .86), (cx + r * .86, cy - r * .86),
                               (cx + r * .86, cy + r * .86), (cx - r * .86, cy + r * .86)], r * .3)
    if shape == "diamond":
        return rounded_poly_d([(cx, cy - r * 1.05), (cx + r * .85, cy), (cx, cy + r * 1.05), (cx - r * .85, cy)], r * .15)
    if shape == "triangle":
        return rounded_poly_d(polygon_points(cx, cy + r * .15, r * 1.05, 3), r * .2)
    if shape == "hexagon":
        return rounded_poly_d(polygon_points(cx, cy, r, 6, start=0), r * .18)
    if shape == "octagon":
        return rounded_poly_d(polygon_points(cx, cy, r, 8, start=22.5), r * .12)
    if shape == "pentagon":
        return rounded_poly_d(polygon_points(cx, cy + r * .05, r, 5), r * .15)
    if shape == "star":
        return rounded_poly_d(polygon_points(cx, cy + r * .08, r * 1.08, 5, inner=r * .52), r * .1)
    if shape == "heart":
        s = r / 40.0
        return ("M{0},{1} C{2},{3} {4},{5} {4},{6} C{4},{7} {8},{9} {0},{10} "
                "C{11},{9} {12},{7} {12},{6} C{12},{5} {13},{3} {0},{1} Z").format(
            *["%.2f" % v for v in (cx, cy + 38 * s, cx - 20 * s, cy + 24 * s, cx - 42 * s, cy + 8 * s, cy - 12 * s,
                                   cy - 34 * s, cx - 20 * s, cy - 40 * s, cy - 22 * s, cx + 20 * s, cx + 42 * s,
                                   cx + 20 * s)])
    if shape == "drop":
        s = r / 40.0
        top, mid, rad = cy - 46 * s, cy + 12 * s, 32 * s
        return ("M%.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f A%.2f,%.2f 0 1,1 %.2f,%.2f C%.2f,%.2f %.2f,%.2f %.2f,%.2f Z"
                % (cx, top, cx + 10 * s, top + 18 * s, cx + rad, mid - 22 * s, cx + rad, mid, rad, rad, cx - rad, mid,
                   cx - rad, mid - 22 * s, cx - 10 * s, top + 18 * s, cx, top))
    raise ValueError(shape)


def glossy(doc, d, base, rim=None, stroke=4.0, shine=True):
    """A filled outline with the house look: a light-to-dark body, a darker rim, a gloss."""
    rim = rim or shade(base, -0.45)
    fill = doc.radial([(0, shade(base, 0.55)), (0.55, base), (1, shade(base, -0.3))])
    parts = [path(d, fill=rim, transform="translate(0,3)", opacity=0.35),
             path(d, fill=fill, stroke=rim, stroke_width=stroke, stroke_linejoin="round")]
    if shine:
        parts.append(group([path(d, fill=doc.linear([(0, WHITE, 0.75), (0.45, WHITE, 0.0)]))]))
    return "".join(parts)


def sparkle(cx, cy, r, colour=WHITE, opacity=0.95):
    pts = polygon_points(cx, cy, r, 4, start=-90, inner=r * 0.28)
    return path(poly_d(pts), fill=colour, opacity=opacity)
