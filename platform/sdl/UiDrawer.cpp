// The interface pass.
#include "sdl/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"
#include "encoding/Utf8.h"

namespace sdl {
namespace {

// Draws the scanned canvases in order, taking images and texts through a projection from world
// points to renderer pixels. Image shapes are worked out in a unit square with y up, then mapped
// onto the rectangle and drawn as quads, nine-piece grids, fans or labelled panels. Texts take
// their line breaks from the label's generator, are split into styled spans, and are measured
// again with the painter's fonts before being placed. The corner order here (lower-left,
// upper-left, upper-right, lower-right) is shared by the quad and panel code.
constexpr std::array<SDL_FPoint, 4> kWholeRect{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
// Panels smaller than this (pixels) show no initials.
constexpr float kSmallestLabelledPanel = 24.0f;
// A sliced picture's corners: this share of its size on each side.
constexpr float kSliceBorder = 0.25f;

// The no-break space U+00A0 is not in the set, so it keeps its width at the end of a wrapped line.
bool IsBreakingSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\u200B' || (c >= U'\u2000' && c <= U'\u200A') || c == U'\u3000';
}

// Where a ray from `c` along the angle (degrees, y up) leaves the unit square.
SDL_FPoint Exit(SDL_FPoint c, float degrees) {
  const float a = degrees * std::numbers::pi_v<float> / 180.0f;
  const float dx = std::cos(a);
  const float dy = std::sin(a);
  constexpr float kNone = 1e9f;
  // The float cosine of 90 degrees is not exactly zero. Without the tolerance, a ray going up from
  // x = 0 would get a distance of 0 to the left side and stop where it starts; kNone leaves the
  // choice to the other axis.
  const float tx = dx > 1e-6f ? (1.0f - c.x) / dx : dx < -1e-6f ? -c.x / dx : kNone;
  const float ty = dy > 1e-6f ? (1.0f - c.y) / dy : dy < -1e-6f ? -c.y / dy : kNone;
  const float t = std::max(0.0f, std::min(tx, ty));
  return {std::clamp(c.x + t * dx, 0.0f, 1.0f), std::clamp(c.y + t * dy, 0.0f, 1.0f)};
}

// A pie slice of the unit square: centre, the edge points at the start and end angles and
// every corner between them, in sweep order.
std::vector<SDL_FPoint> Slice(SDL_FPoint centre, float start, float sweep) {
  std::vector<SDL_FPoint> points{centre, Exit(centre, start)};
  const float direction = sweep < 0 ? -1.0f : 1.0f;
  const float span = std::fabs(sweep);
  std::vector<std::pair<float, SDL_FPoint>> corners;
  for (const SDL_FPoint corner : kWholeRect) {
    const float dx = corner.x - centre.x;
    const float dy = corner.y - centre.y;
    // A centre that sits on a corner has no direction to it, and atan2 would report a meaningless
    // angle of 0.
    if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
    // With start 90 going clockwise, a corner at 45 degrees gives (45 - 90) * -1 + 720 = 765,
    // which wraps to 45 along the sweep. The 720 keeps the value positive for the starts used
    // here, since fmod keeps the sign of its first operand.
    const float angle = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    // How far along the sweep the corner lies.
    float along = std::fmod((angle - start) * direction + 720.0f, 360.0f);
    // Both bounds are strict because corners exactly at the start or end are already supplied by
    // Exit.
    if (along > 0.0f && along < span) corners.emplace_back(along, corner);
  }
  // The rectangle's corner order need not match the sweep, and a fan with its points out of order
  // would fold over itself.
  std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [along, corner] : corners) points.push_back(corner);
  points.push_back(Exit(centre, start + sweep));
  return points;
}

SDL_Color Times(SDL_Color a, SDL_Color b) {
  // Division by 255 rounds down: 128 times 128 gives 64, while 255 leaves the other channel
  // unchanged.
  return {static_cast<Uint8>(a.r * b.r / 255), static_cast<Uint8>(a.g * b.g / 255),
          static_cast<Uint8>(a.b * b.b / 255), static_cast<Uint8>(a.a * b.a / 255)};
}

}  // namespace

SDL_FPoint UiDrawer::Projection::operator()(engine::Vector3 world) const {
  const engine::Vector3 p = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
  // Screen points have y up from the bottom and the renderer has y down from the top, so y 100 on
  // a height of 720 becomes 620.
  return {p.x, static_cast<float>(height) - p.y};
}

std::vector<SDL_FPoint> UiDrawer::FillOutline(const engine::Image& image) {
  using Method = engine::Image::FillMethod;
  // The fill amount counts for the Filled type alone; other types show whole whatever amount they
  // hold.
  const float amount = image.type() == engine::Image::Type::Filled ? image.fillAmount() : 1.0f;
  if (amount <= 0.0f) return {};
  if (amount >= 1.0f) return {kWholeRect.begin(), kWholeRect.end()};
  const int origin = image.fillOrigin();
  const float turn = image.fillClockwise() ? -1.0f : 1.0f;  // clockwise turns the angle down
  switch (image.fillMethod()) {
    case Method::Horizontal: {
      // Origin 1 fills from the right: an amount of 0.3 covers x from 0.7 to 1.
      const float x0 = origin == 1 ? 1.0f - amount : 0.0f;
      return {{x0, 0}, {x0, 1}, {x0 + amount, 1}, {x0 + amount, 0}};
    }
    case Method::Vertical: {
      const float y0 = origin == 1 ? 1.0f - amount : 0.0f;
      return {{0, y0}, {0, y0 + amount}, {1, y0 + amount}, {1, y0}};
    }
    case Method::Radial360: {
      // Bottom, right, top, left.
      constexpr std::array<float, 4> kStart{-90.0f, 0.0f, 90.0f, 180.0f};
      // Origin 0, clockwise, amount 0.25 starts at -90 and sweeps -90: centre, (0.5, 0), the
      // corner (0, 0), then (0, 0.5), which is the lower-left quarter. The mask keeps the table
      // index within 0 to 3.
      return Slice({0.5f, 0.5f}, kStart[static_cast<std::size_t>(origin & 3)], turn * 360.0f * amount);
    }
    case Method::Radial180: {
      // Bottom, left, top, right: the centre of that edge; clockwise starts at the edge's
      // left end as seen from inside.
      constexpr std::array<SDL_FPoint, 4> kCentre{{{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}}};
      constexpr std::array<float, 4> kClockwiseStart{180.0f, 90.0f, 0.0f, -90.0f};
      const auto o = static_cast<std::size_t>(origin & 3);
      // The opposite direction starts from the other end of the same edge. At the bottom with
      // amount 0.5, clockwise goes from 180 to 90 and shows the left half; counterclockwise goes
      // from 0 to 90 and shows the right half.
      const float start = image.fillClockwise() ? kClockwiseStart[o] : kClockwiseStart[o] - 180.0f;
      return Slice(kCentre[o], start, turn * 180.0f * amount);
    }
    case Method::Radial90: {
      // Bottom-left, top-left, top-right, bottom-right corners.
      constexpr std::array<SDL_FPoint, 4> kCentre{{{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}};
      constexpr std::array<float, 4> kClockwiseStart{90.0f, 0.0f, -90.0f, 180.0f};
      const auto o = static_cast<std::size_t>(origin & 3);
      // The quarter turn between the two edges at the corner is covered from either side: at the
      // bottom-left, clockwise runs from 90 towards 0 and counterclockwise from 0 towards 90.
      const float start = image.fillClockwise() ? kClockwiseStart[o] : kClockwiseStart[o] - 90.0f;
      return Slice(kCentre[o], start, turn * 90.0f * amount);
    }
  }
  return {kWholeRect.begin(), kWholeRect.end()};
}

void UiDrawer::Draw(const SceneScan& scan, int /*width*/, int height) {
  // Clip and blend mode are set anew so that values left by earlier drawing do not affect the
  // interface.
  list_.SetClipRect(nullptr);
  list_.SetDrawBlendMode(SDL_BLENDMODE_BLEND);
  for (const CanvasDrawn& entry : scan.canvases) {
    Projection to{nullptr, height};
    if (entry.canvas->rootCanvas().renderMode() == engine::RenderMode::WorldSpace) {
      const auto* own = dynamic_cast<const engine::Camera*>(entry.canvas->rootCanvas().worldCamera());
      to.camera = own != nullptr ? own : engine::Camera::main();
      // A world-space canvas with neither its own camera nor a main one is skipped, because a null
      // camera in the projection would treat its world units as pixels.
      if (to.camera == nullptr) continue;
    }
    for (const engine::Graphic* graphic : entry.graphics) {
      if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
        DrawImage(*image, to);
      } else if (const auto* label = dynamic_cast<const engine::Text*>(graphic)) {
        DrawText(*label, to);
      }
    }
  }
}

void UiDrawer::DrawImage(const engine::Image& image, const Projection& to) {
  const engine::RectTransform* rt = image.rectTransform();
  if (rt == nullptr) return;
  const SDL_Color tint = QuadPainter::ToSdl(image.visibleColor());
  // An invisible image ends here, before its sprite is looked up.
  if (tint.a == 0) return;
  engine::Rect area = rt->rect();

  const SpritePicture* picture = image.sprite() ? sprites_.Get(*image.sprite()) : nullptr;
  std::optional<PlaceholderStyle> style;
  if (picture != nullptr && picture->placeholder) style = PlaceholderArt::StyleFor(image.sprite()->name);
  // Board pictures keep their shape (a square in the middle); other placeholders are panels.
  const bool shaped = style && style->kind != PlaceholderKind::Other;
  const bool keepAspect = shaped || (picture != nullptr && image.preserveAspect() && picture->height > 0);
  if (keepAspect && area.width > 0 && area.height > 0) {
    const float aspect = shaped ? 1.0f : static_cast<float>(picture->width) / static_cast<float>(picture->height);
    // The largest rectangle of the wanted shape is centred in the area: a square in 200 by 100
    // becomes 100 by 100, moved 50 to the right.
    const float w = std::min(area.width, area.height * aspect);
    const float h = w / aspect;
    area = {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
  }
  // Takes a point of the unit square to renderer pixels. Going through the transform keeps the
  // rectangle's rotation and scale, so the four corners need not form an upright box.
  auto corner = [&](SDL_FPoint at) {
    return to(rt->TransformPoint({area.x + at.x * area.width, area.y + at.y * area.height, 0.0f}));
  };
  const std::vector<SDL_FPoint> outline = FillOutline(image);
  if (outline.empty()) return;

  if (style && !shaped) {
    const Corners corners{corner(kWholeRect[0]), corner(kWholeRect[1]), corner(kWholeRect[2]), corner(kWholeRect[3])};
    DrawPanel(image, corners, *style, tint);
    return;
  }
  if (image.type() == engine::Image::Type::Sliced && picture != nullptr && !picture->placeholder &&
      area.width > 0 && area.height > 0) {
    // Nine pieces: the picture's outer quarters keep their size (one picture pixel a canvas
    // unit, smaller when the rectangle is), the middle stretches.
    const float bx = std::min(picture->width * kSliceBorder, area.width / 2) / area.width;
    const float by = std::min(picture->height * kSliceBorder, area.height / 2) / area.height;
    const std::array<float, 4> xs{0, bx, 1 - bx, 1};
    const std::array<float, 4> ys{0, by, 1 - by, 1};
    constexpr std::array<float, 4> kUv{0, kSliceBorder, 1 - kSliceBorder, 1};
    for (std::size_t i = 0; i < 3; ++i) {
      for (std::size_t j = 0; j < 3; ++j) {
        const std::array<SDL_FPoint, 4> cell{{{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}}};
        Corners at{};
        for (std::size_t k = 0; k < 4; ++k) at[k] = corner(cell[k]);
        // Picture rows run downwards while the cells count upwards, so v is flipped: the bottom
        // row of cells reads v from 0.75 to 1.
        QuadPainter::Draw(list_, picture->texture, at, tint, {kUv[i], 1 - kUv[j + 1], kUv[i + 1], 1 - kUv[j]});
      }
    }
    return;
  }
  SDL_Texture* texture = picture != nullptr ? picture->texture : nullptr;
  // A partial horizontal or vertical fill has four points too, so the count alone does not prove a
  // whole picture. Exact comparison works because FillOutline returns these same constants.
  if (outline.size() == kWholeRect.size() && std::equal(outline.begin(), outline.end(), kWholeRect.begin(),
                                                         [](SDL_FPoint a, SDL_FPoint b) { return a.x == b.x && a.y == b.y; })) {
    // A whole picture goes as a quad, which is cut into pieces the software renderer can take
    // when it covers much of a large screen.
    const Corners whole{corner(kWholeRect[0]), corner(kWholeRect[1]), corner(kWholeRect[2]), corner(kWholeRect[3])};
    QuadPainter::Draw(list_, texture, whole, tint);
    return;
  }
  std::vector<SDL_FPoint> points;
  std::vector<SDL_FPoint> uvs;
  for (const SDL_FPoint p : outline) {
    points.push_back(corner(p));
    uvs.push_back({p.x, 1.0f - p.y});
  }
  QuadPainter::DrawFan(list_, texture, points, uvs, tint);
}

void UiDrawer::DrawPanel(const engine::Image& image, const Corners& corners, const PlaceholderStyle& style,
                         SDL_Color tint) {
  // Stops before the outline, the rim and the initials are all derived from corners that cannot be
  // drawn.
  if (!QuadPainter::Drawable(corners)) return;
  const std::vector<SDL_FPoint> outline = FillOutline(image);
  std::vector<SDL_FPoint> points;
  for (const SDL_FPoint p : outline) {
    // Bilinear over the corners: lower-left, upper-left, upper-right, lower-right.
    const SDL_FPoint bottom{corners[0].x + (corners[3].x - corners[0].x) * p.x, corners[0].y + (corners[3].y - corners[0].y) * p.x};
    const SDL_FPoint top{corners[1].x + (corners[2].x - corners[1].x) * p.x, corners[1].y + (corners[2].y - corners[1].y) * p.x};
    points.push_back({bottom.x + (top.x - bottom.x) * p.y, bottom.y + (top.y - bottom.y) * p.y});
  }
  const std::vector<SDL_FPoint> uvs(points.size(), SDL_FPoint{0, 0});
  QuadPainter::DrawFan(list_, nullptr, points, uvs, Times(style.fill, tint));
  const SDL_Color rim = Times(style.rim, tint);
  list_.SetDrawColor(rim);
  // The first corner is repeated to close the loop. The rim follows the full rectangle even when
  // the fill is partial.
  const std::array<SDL_FPoint, 5> loop{corners[0], corners[1], corners[2], corners[3], corners[0]};
  list_.DrawLinesF(loop);

  // Sides are measured along the edges in pixels, so a rotated panel is judged by its real size.
  const float wide = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
  const float tall = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
  if (text_ == nullptr || style.initials.empty() || wide < kSmallestLabelledPanel || tall < kSmallestLabelledPanel) return;
  // The size is already in pixels, hence the scale of 1 below: a panel 50 tall gets 20, and one
  // 100 tall is held at 28.
  const TextStyle initials{Times(style.label, tint), std::min(tall * 0.4f, 28.0f), FontWeight::Bold};
  const std::vector<TextSpan> line{{encoding::Utf8::Decode(style.initials), initials}};
  const LineMetrics m = text_->Measure(line, 1.0f, initials);
  const SDL_FPoint centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  // With ascent 20 and descent 6 the baseline lies 7 below the centre, so the text reaches 13
  // above and 13 below it.
  text_->Draw(list_, line, centre.x - m.width / 2, centre.y + (m.ascent - m.descent) / 2, 1.0f, 1.0f);
}

std::vector<std::vector<TextSpan>> UiDrawer::Lines(const engine::Text& label, std::u32string_view text,
                                                   const engine::TextGenerator& layout, const TextStyle& base) {
  // The style of every character, and which characters are markup.
  std::vector<TextStyle> styles(text.size(), base);
  std::vector<bool> markup(text.size(), false);
  if (label.supportRichText()) {
    // Each attribute has its own stack with the label's value at the bottom. That entry is never
    // popped, so back() is valid and a closing tag without an opening one changes nothing.
    std::vector<FontWeight> weights{base.weight};
    std::vector<float> sizes{base.size};
    std::vector<SDL_Color> colours{base.colour};
    std::size_t at = 0;
    for (const engine::RichTextTag& tag : engine::RichText::Parse(text)) {
      const TextStyle now{colours.back(), sizes.back(), weights.back()};
      // Characters before a tag take the style in force before it. For "a<b>b</b>c" with tags at 1
      // to 4 and 5 to 9, index 0 is plain, 4 is bold, and 9 gets the plain style after the loop.
      for (; at < tag.start && at < text.size(); ++at) styles[at] = now;
      for (std::size_t k = tag.start; k < tag.end && k < text.size(); ++k) markup[k] = true;
      at = std::max(at, tag.end);
      using Kind = engine::RichTextTag::Kind;
      if (tag.closing) {
        if (tag.kind == Kind::Bold && weights.size() > 1) weights.pop_back();
        if (tag.kind == Kind::Size && sizes.size() > 1) sizes.pop_back();
        if (tag.kind == Kind::Color && colours.size() > 1) colours.pop_back();
        continue;
      }
      switch (tag.kind) {
        case Kind::Bold: weights.push_back(FontWeight::Bold); break;
        case Kind::Size: sizes.push_back(static_cast<float>(tag.size)); break;
        case Kind::Color: {
          // The label's own alpha (and its groups') still fades a coloured span.
          SDL_Color c = QuadPainter::ToSdl(tag.color);
          c.a = static_cast<Uint8>(c.a * base.colour.a / 255);
          colours.push_back(c);
          break;
        }
        // Italic tags are hidden like the others but leave the style as it is, since TextStyle has
        // no slant.
        case Kind::Italic: break;
      }
    }
    const TextStyle last{colours.back(), sizes.back(), weights.back()};
    for (; at < text.size(); ++at) styles[at] = last;
  }

  const std::vector<engine::TextLine>& lines = layout.lines();
  std::vector<std::vector<TextSpan>> out;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::size_t begin = std::min(lines[n].start, text.size());
    // The last line ends at the generator's visible count, so text it cut off is not drawn. The
    // clamps keep begin <= end <= text size.
    std::size_t end = n + 1 < lines.size() ? lines[n + 1].start : layout.characterCountVisible();
    end = std::clamp(end, begin, text.size());
    // A line is wrapped if text follows and no newline ended it. At the end of the text trailing
    // spaces stay, so they still count in the line's width.
    const bool softBreak = end < text.size() && (end == 0 || text[end - 1] != U'\n');
    if (softBreak) {
      // The spaces a wrap leaves at the end of a line take no room.
      while (end > begin && (markup[end - 1] || IsBreakingSpace(text[end - 1]))) --end;
    }
    std::vector<TextSpan> line;
    for (std::size_t i = begin; i < end; ++i) {
      if (markup[i] || text[i] == U'\n' || text[i] == U'\r') continue;
      // A new span begins where the style changes; characters of equal style around a removed tag
      // join into one.
      if (line.empty() || !(line.back().style == styles[i])) line.push_back({U"", styles[i]});
      line.back().text += text[i];
    }
    // A blank line is added as an empty list, because DrawText pairs these lines with the layout's
    // by index.
    out.push_back(std::move(line));
  }
  return out;
}

namespace {

// Half a second shown, half hidden; on game time, so a shot at a given time looks the same.
constexpr float kCaretBlink = 0.53f;
constexpr float kCaretWidth = 4.0f;

// One character from the Hebrew or Arabic ranges, or their presentation forms, is enough to make
// the whole text count as right-to-left.
bool RightToLeftScript(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC);
  });
}

}  // namespace

void UiDrawer::DrawCaret(const engine::Text& label, const Projection& to, float x, float top, float bottom) {
  const engine::RectTransform* rt = label.rectTransform();
  if (rt == nullptr) return;
  // The period is 1.06 seconds: at 0.7 the bar is hidden, and at 1.2 the remainder is 0.14, so it
  // shows.
  if (std::fmod(engine::Time::time(), 2.0f * kCaretBlink) >= kCaretBlink) return;
  const SDL_Color colour = QuadPainter::ToSdl(label.visibleColor());
  const Corners corners{to(rt->TransformPoint({x, bottom, 0})), to(rt->TransformPoint({x, top, 0})),
                        to(rt->TransformPoint({x + kCaretWidth, top, 0})),
                        to(rt->TransformPoint({x + kCaretWidth, bottom, 0}))};
  QuadPainter::Draw(list_, nullptr, corners, colour);
}

void UiDrawer::DrawText(const engine::Text& label, const Projection& to) {
  const engine::RectTransform* rt = label.rectTransform();
  if (rt == nullptr || text_ == nullptr) return;
  const SDL_Color colour = QuadPainter::ToSdl(label.visibleColor());
  if (colour.a == 0) return;
  // The field being typed into shows where the next letter goes.
  const engine::InputField* field = engine::InputField::focused();
  const bool caret = field != nullptr && field->textComponent() == &label;
  const std::u32string text = encoding::Utf8::Decode(label.text());
  const engine::Rect r = rt->rect();
  if (text.empty()) {
    if (caret) {
      const float h = static_cast<float>(label.fontSize());
      // No line layout is used for empty text, so a line as tall as the font size stands in. With
      // height 100, size 20 and fraction 0.5 its middle is 50 below the top.
      const float middle = r.yMax() - (r.height - h) * engine::VerticalFraction(label.alignment()) - h / 2;
      DrawCaret(label, to, r.x + r.width * engine::HorizontalFraction(label.alignment()), middle + h / 2,
                middle - h / 2);
    }
    return;
  }
  const engine::TextGenerator& layout = label.cachedTextGenerator();
  // Pixels per label unit, from how the label's x axis lands on the screen.
  const SDL_FPoint o = to(rt->TransformPoint({0, 0, 0}));
  const SDL_FPoint x1 = to(rt->TransformPoint({1, 0, 0}));
  const float scale = std::hypot(x1.x - o.x, x1.y - o.y);
  // Written as a negated comparison so that NaN is refused as well as zero; the metrics are
  // divided by this scale below.
  if (!(scale > 0.0f) || !std::isfinite(scale)) return;

  const int size = layout.fontSizeUsedForBestFit() > 0 ? layout.fontSizeUsedForBestFit() : label.fontSize();
  const TextStyle base{colour, static_cast<float>(size), TtfTextMeasurer::WeightOf(label.fontStyle())};
  const auto lines = Lines(label, text, layout, base);
  // The fraction shares out the height left over: a block of 40 in a rectangle of 100 at 0.5
  // starts 30 below the top.
  const float blockTop = r.yMax() - (r.height - layout.height()) * engine::VerticalFraction(label.alignment());
  for (std::size_t n = 0; n < lines.size() && n < layout.lines().size(); ++n) {
    const engine::TextLine& placed = layout.lines()[n];
    // Measuring happens at the pixel size that will be drawn, and the results are divided back
    // into label units. Alignment thus uses the real glyph widths and not the layout's.
    const LineMetrics m = text_->Measure(lines[n], scale, base);
    const float width = m.width / scale;
    const float ascent = m.ascent / scale;
    const float descent = m.descent / scale;
    const float x = r.x + (r.width - width) * engine::HorizontalFraction(label.alignment());
    // The glyphs sit in the middle of the line's height.
    const float lineTop = blockTop - placed.top;
    const float baseline = lineTop - (placed.height - ascent - descent) / 2 - ascent;
    const SDL_FPoint at = to(rt->TransformPoint({x, baseline, 0}));
    text_->Draw(list_, lines[n], at.x, at.y, scale, 1.0f);
    // After the last letter typed: the left end of a right-to-left line.
    if (caret && n + 1 == std::min(lines.size(), layout.lines().size())) {
      // The bar keeps a gap of 2 from the text. On the left its own width of 4 is subtracted too,
      // so it starts at x - 6.
      const float end = RightToLeftScript(text) ? x - kCaretWidth - 2.0f : x + width + 2.0f;
      DrawCaret(label, to, end, baseline + ascent, baseline - descent);
    }
  }
}

}  // namespace sdl
