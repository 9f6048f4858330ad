// Placeholder pictures: the name decides the style, a signed distance per shape draws it.
#include "sdl/PlaceholderArt.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/system/Debug.h"

namespace sdl {
namespace {

// Turns a sprite name into a style, and a style into an ARGB picture. StyleFor lower-cases the
// name and takes the first matching rule from the one list held here, which SetRules replaces;
// with no match, bits of the name's hash choose shape and colour. Draw needs only the finished
// style: it evaluates a signed distance at each pixel centre for edge, rim and fill, then lays the
// initials on top. A style made earlier keeps its look when the rules change.
PlaceholderRules& Rules() {
  static PlaceholderRules rules;
  return rules;
}

SDL_Color ToSdl(PlaceholderColour c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The hash picks by index, so reordering or resizing this list changes the look of names no rule
// matches.
constexpr std::array<PlaceholderShape, 5> kOtherShapes{
    PlaceholderShape::Square, PlaceholderShape::Circle, PlaceholderShape::Hexagon,
    PlaceholderShape::Diamond, PlaceholderShape::Octagon};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Contains(std::string_view hay, std::string_view needle) {
  return hay.find(needle) != std::string_view::npos;
}

// The keyword starts a word of the name and ends it, or is followed by its number:
// "ice_1" and "green_bramble_0" match, "price" and "transparent" do not.
bool HasWord(std::string_view name, std::string_view keyword) {
  // Moves on by one character after a failed hit, so a later one can still match: in "price_ice"
  // the hit at 2 follows a letter, the one at 6 passes.
  for (std::size_t at = name.find(keyword); at != std::string_view::npos;
       at = name.find(keyword, at + 1)) {
    const bool starts = at == 0 || !std::isalpha(static_cast<unsigned char>(name[at - 1]));
    const std::size_t end = at + keyword.size();
    const bool ends = end == name.size() || !std::isalpha(static_cast<unsigned char>(name[end]));
    if (starts && ends) return true;
  }
  return false;
}

// The digits the name ends with (a level of an obstacle), or none.
int TrailingNumber(std::string_view name) {
  std::size_t i = name.size();
  while (i > 0 && std::isdigit(static_cast<unsigned char>(name[i - 1]))) --i;
  // The limit of three digits keeps stoi within int: "wall_12" gives 12, "wall_2024" gives 0, the
  // same as no number.
  if (i == name.size() || name.size() - i > 3) return 0;
  return std::stoi(std::string(name.substr(i)));
}

bool Matches(std::string_view name, const PlaceholderRule& rule) {
  if (!rule.suffix.empty() && !name.ends_with(rule.suffix)) return false;
  switch (rule.match) {
    case NameMatch::Exact: return name == rule.keyword;
    case NameMatch::Prefix: return name.starts_with(rule.keyword);
    case NameMatch::Contains: return Contains(name, rule.keyword);
    case NameMatch::Word: return HasWord(name, rule.keyword);
  }
  return false;
}

Uint8 Scale(Uint8 v, float f) {
  // Clamped before the cast, since converting an out-of-range float to Uint8 is undefined. The
  // fraction is dropped, not rounded.
  return static_cast<Uint8>(std::clamp(static_cast<float>(v) * f, 0.0f, 255.0f));
}

SDL_Color Darker(SDL_Color c, float f) { return {Scale(c.r, f), Scale(c.g, f), Scale(c.b, f), 255}; }

// Hue runs from 0 up to 1 and is split into six sectors; c is the strongest channel, x the middle
// one, and m lifts all three to the wanted value. Hue 0.25, saturation 0.35, value 0.8 gives c
// 0.28, x 0.14, m 0.52, so the colour is (168, 204, 133).
SDL_Color FromHue(float hue, float saturation, float value) {
  const float c = value * saturation;
  const float h = hue * 6.0f;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(h) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  const float m = value - c;
  auto to8 = [m](float v) { return static_cast<Uint8>(std::lround((v + m) * 255.0f)); };
  return {to8(r), to8(g), to8(b), 255};
}

SDL_Color LabelFor(SDL_Color fill) {
  // Weighted by how bright each channel looks: pure yellow scores about 226 and gets dark text,
  // pure green just under 150 and gets white.
  const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
  return luminance > 150.0f ? SDL_Color{20, 20, 24, 255} : SDL_Color{255, 255, 255, 255};
}

// Signed distances in a square of half-size 1 (negative inside).
float Box(float x, float y, float hx, float hy) {
  const float dx = std::fabs(x) - hx;
  const float dy = std::fabs(y) - hy;
  const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f);
}

float RegularPolygon(float x, float y, int sides, float apothem, float turn) {
  // The largest distance to any side line wins, so a point is inside only when it is behind every
  // side. The apothem is the distance from centre to side, and turn is the direction the first
  // side faces.
  float d = -1e9f;
  for (int i = 0; i < sides; ++i) {
    const float a = turn + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / sides;
    d = std::max(d, x * std::cos(a) + y * std::sin(a) - apothem);
  }
  return d;
}

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// y grows downwards in the picture; "up" below means towards the top edge.
float Distance(PlaceholderShape shape, float x, float y) {
  switch (shape) {
    case PlaceholderShape::Circle: return std::hypot(x, y) - 0.86f;
    // Subtracting a radius grows the box and rounds its corners: 0.72 + 0.12 reaches 0.84 each
    // way.
    case PlaceholderShape::Square: return Box(x, y, 0.72f, 0.72f) - 0.12f;
    case PlaceholderShape::Diamond: return RegularPolygon(x, y, 4, 0.66f, kHalfPi / 2.0f);
    // The first side faces down, so the tip points up. Moving the centre down by 0.15 puts the tip
    // at -0.81 and the base at 0.63, which fits the square.
    case PlaceholderShape::Triangle: return RegularPolygon(x, y - 0.15f, 3, 0.48f, kHalfPi);
    case PlaceholderShape::Pentagon: return RegularPolygon(x, y, 5, 0.74f, kHalfPi);
    case PlaceholderShape::Hexagon: return RegularPolygon(x, y, 6, 0.78f, 0.0f);
    case PlaceholderShape::Octagon: return RegularPolygon(x, y, 8, 0.8f, 0.0f);
    case PlaceholderShape::Star:
      // The smaller distance joins two shapes, here a triangle pointing up and one pointing down.
      return std::min(RegularPolygon(x, y - 0.1f, 3, 0.45f, kHalfPi),
                      RegularPolygon(x, y + 0.1f, 3, 0.45f, -kHalfPi));
    case PlaceholderShape::BarHorizontal: return Box(x, y, 0.88f, 0.36f) - 0.08f;
    case PlaceholderShape::BarVertical: return Box(x, y, 0.36f, 0.88f) - 0.08f;
    // The larger of one distance and another negated cuts the inner box out of the outer one.
    case PlaceholderShape::Frame: return std::max(Box(x, y, 0.9f, 0.9f), -Box(x, y, 0.6f, 0.6f));
  }
  return 1.0f;
}

Uint32 Pack(const SDL_PixelFormat* format, SDL_Color c, float coverage) {
  // Coverage scales alpha alone; the colour is not premultiplied, as SDL's blend mode expects.
  const auto alpha = static_cast<Uint8>(std::lround(static_cast<float>(c.a) * coverage));
  return SDL_MapRGBA(format, c.r, c.g, c.b, alpha);
}

}  // namespace

uint32_t PlaceholderArt::NameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (const char c : name) {
    // Going through unsigned char gives bytes above 0x7F the same hash whether char is signed or
    // not.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

std::string PlaceholderArt::Initials(std::string_view name) {
  std::vector<std::string> words;
  std::string digits;
  std::string current;
  auto endWord = [&] {
    if (!current.empty()) words.push_back(current);
    current.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (std::isdigit(c)) {
      endWord();
      // Only the last run of digits counts.
      if (i == 0 || !std::isdigit(static_cast<unsigned char>(name[i - 1]))) digits.clear();
      digits += static_cast<char>(c);
    } else if (std::isalpha(c) || c >= 0x80) {
      // A capital after a small letter starts a new word, so "FlyBomb" gives "FB", while "HUD"
      // stays one word and gives "H".
      const bool camelStep = std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
      if (camelStep) endWord();
      current += static_cast<char>(c);
    } else {
      endWord();
    }
  }
  endWord();
  std::string out;
  for (const std::string& w : words) {
    if (out.size() >= 2) break;
    const auto lead = static_cast<unsigned char>(w[0]);
    // A word that starts with a non-ASCII byte adds nothing, as one byte of a UTF-8 character
    // would make the label invalid text. It does not use up one of the two places either.
    if (lead < 0x80) out += static_cast<char>(std::toupper(lead));
  }
  return out + digits.substr(0, 3);
}

void PlaceholderArt::SetRules(PlaceholderRules rules) { Rules() = std::move(rules); }

PlaceholderStyle PlaceholderArt::StyleFor(std::string_view spriteName) {
  PlaceholderStyle style;
  // Taken from the name as given, because lower-casing would erase the camel-case word breaks.
  style.initials = Initials(spriteName);
  const std::string name = Lower(spriteName);

  // The first match returns, so narrow rules must stand before broad ones.
  for (const PlaceholderRule& rule : Rules()) {
    if (!Matches(name, rule)) continue;
    const SDL_Color colour = ToSdl(rule.colour);
    style.kind = rule.kind;
    style.shape = rule.shape;
    switch (rule.kind) {
      case PlaceholderKind::Piece:
        style.fill = colour;
        style.rim = SDL_Color{255, 255, 255, 255};
        style.label = LabelFor(colour);
        return style;
      case PlaceholderKind::Bomb:
        style.fill = colour;
        style.rim = ToSdl(rule.accent);
        style.label = style.rim;
        return style;
      case PlaceholderKind::Obstacle: {
        // Higher levels (more hits left) are darker.
        const float shade = 1.0f - 0.18f * static_cast<float>(std::min(TrailingNumber(name), 4));
        // The level is capped at 4, which keeps the factor at 0.28 or more; level 2 gives 0.64.
        // The rule's alpha is kept, unlike in Darker, which makes its result opaque.
        style.fill = {Scale(colour.r, shade), Scale(colour.g, shade), Scale(colour.b, shade), colour.a};
        style.rim = Darker(colour, 0.55f);
        style.label = LabelFor(style.fill);
        return style;
      }
      case PlaceholderKind::Other:
        style.fill = colour;
        style.rim = Darker(colour, 0.6f);
        style.label = LabelFor(colour);
        return style;
    }
  }

  const uint32_t h = NameHash(name);
  style.kind = PlaceholderKind::Other;
  // Separate bits of the hash drive separate traits: the top byte the shape, the low 16 bits the
  // hue, the byte between them the brightness. A top byte of 13 gives 13 % 5 = 3, the diamond.
  style.shape = kOtherShapes[(h >> 24) % kOtherShapes.size()];
  // Muted colours, so nothing else reads as a board piece.
  style.fill = FromHue(static_cast<float>(h & 0xFFFF) / 65536.0f, 0.35f, 0.55f + 0.25f * ((h >> 16) & 0xFF) / 255.0f);
  style.rim = Darker(style.fill, 0.6f);
  style.label = LabelFor(style.fill);
  return style;
}

SurfacePtr PlaceholderArt::Draw(const PlaceholderStyle& style, int size, TTF_Font* font) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    engine::Debug::LogError(std::string("Front end: no surface for a placeholder: ") + SDL_GetError());
    return nullptr;
  }
  const float pixel = 2.0f / static_cast<float>(size);  // one pixel in shape units
  const float rimWidth = 0.09f;
  SDL_LockSurface(surface.get());
  for (int py = 0; py < size; ++py) {
    // Rows are stepped by pitch, which may be larger than size * 4 bytes.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + py * surface->pitch);
    for (int px = 0; px < size; ++px) {
      const float x = (static_cast<float>(px) + 0.5f) * pixel - 1.0f;
      const float y = (static_cast<float>(py) + 0.5f) * pixel - 1.0f;
      const float d = Distance(style.shape, x, y);
      // d / pixel is the distance in pixels, so coverage falls from 1 half a pixel inside the edge
      // to 0 half a pixel outside, which smooths the outline.
      const float coverage = std::clamp(0.5f - d / pixel, 0.0f, 1.0f);
      if (coverage <= 0.0f) {
        row[px] = 0;
        continue;
      }
      // The rim lies inward from the edge, about 3 pixels wide at size 64, and includes the
      // half-covered edge pixels.
      const bool onRim = d > -rimWidth;
      row[px] = Pack(surface->format, onRim ? style.rim : style.fill, coverage);
    }
  }
  // Must come before the text is blitted, since SDL does not blit to a locked surface.
  SDL_UnlockSurface(surface.get());

  if (font != nullptr && !style.initials.empty()) {
    SurfacePtr text(TTF_RenderUTF8_Blended(font, style.initials.c_str(), style.label));
    if (text) {
      // Fit the initials into the middle half of the picture.
      const float fit = std::min({1.0f, 0.6f * size / static_cast<float>(text->w),
                                  0.5f * size / static_cast<float>(text->h)});
      // The initials only ever shrink. At size 100, text of 120 x 40 gets fit 0.5, so it becomes
      // 60 x 20 and is centred at (20, 40).
      SDL_Rect to{0, 0, static_cast<int>(text->w * fit), static_cast<int>(text->h * fit)};
      to.x = (size - to.w) / 2;
      to.y = (size - to.h) / 2;
      SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
      SDL_BlitScaled(text.get(), nullptr, surface.get(), &to);
    }
  }
  return surface;
}

}  // namespace sdl
