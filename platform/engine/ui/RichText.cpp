// Tag recognition and pairing.
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

namespace engine {
namespace {

// Turns a text into the list of its matched markup tags in two passes. The first walks the
// characters and hands each bracketed span to Recognise, which reads the tag name and, for size
// and colour, a value through ParseSize or ParseColor. The second pairs end tags with open ones on
// a stack and drops whatever found no partner. Malformed input is never an error: a helper answers
// nullopt and the span stays ordinary text.
struct NamedColor {
  std::u32string_view name;
  Color color;
};

constexpr Color Rgb(int r, int g, int b) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, 1.0f};
}

constexpr std::array<NamedColor, 22> kNamedColors{{
    {U"aqua", Rgb(0, 255, 255)},     {U"black", Rgb(0, 0, 0)},
    {U"blue", Rgb(0, 0, 255)},       {U"brown", Rgb(165, 42, 42)},
    {U"cyan", Rgb(0, 255, 255)},     {U"darkblue", Rgb(0, 0, 160)},
    {U"fuchsia", Rgb(255, 0, 255)},  {U"green", Rgb(0, 128, 0)},
    {U"grey", Rgb(128, 128, 128)},   {U"lightblue", Rgb(173, 216, 230)},
    {U"lime", Rgb(0, 255, 0)},       {U"magenta", Rgb(255, 0, 255)},
    {U"maroon", Rgb(128, 0, 0)},     {U"navy", Rgb(0, 0, 128)},
    {U"olive", Rgb(128, 128, 0)},    {U"orange", Rgb(255, 165, 0)},
    {U"purple", Rgb(128, 0, 128)},   {U"red", Rgb(255, 0, 0)},
    {U"silver", Rgb(192, 192, 192)}, {U"teal", Rgb(0, 128, 128)},
    {U"white", Rgb(255, 255, 255)},  {U"yellow", Rgb(255, 255, 0)},
}};

// Returns -1 for a character that is no hex digit, because 0 is a valid result.
int HexDigit(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  return -1;
}

// Names match exactly, so "red" is found with or without its quotes, but "Red" is not.
std::optional<Color> ParseColor(std::u32string_view v) {
  // The length check keeps a lone quote from counting as both ends, where size() - 2 would wrap
  // around.
  if (v.size() >= 2 && v.front() == U'"' && v.back() == U'"') v = v.substr(1, v.size() - 2);
  if (!v.empty() && v.front() == U'#') {
    // Six or eight digits plus the '#'.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    // Alpha starts at 1 and stays there when only six digits are given.
    std::array<float, 4> parts{0.0f, 0.0f, 0.0f, 1.0f};
    // i steps over digit pairs behind the '#'. For #FF8000, i = 0 gives FF = 1.0, i = 2 gives 80 =
    // 128/255, i = 4 gives 00, and the loop ends at i = 6.
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      const int hi = HexDigit(v[i + 1]);
      const int lo = i + 2 < v.size() ? HexDigit(v[i + 2]) : -1;
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{parts[0], parts[1], parts[2], parts[3]};
  }
  for (const NamedColor& named : kNamedColors) {
    if (named.name == v) return named.color;
  }
  return std::nullopt;
}

std::optional<int> ParseSize(std::u32string_view v) {
  // Four digits at most keep the value within 9999, so the sum below cannot overflow.
  if (v.empty() || v.size() > 4) return std::nullopt;
  int value = 0;
  for (char32_t c : v) {
    if (c < U'0' || c > U'9') return std::nullopt;
    value = value * 10 + static_cast<int>(c - U'0');
  }
  if (value <= 0) return std::nullopt;
  return value;
}

// The tag whose '<' is at `start` and whose '>' is at `close`, when it is one we know.
std::optional<RichTextTag> Recognise(std::u32string_view text, std::size_t start,
                                     std::size_t close) {
  std::u32string_view body = text.substr(start + 1, close - start - 1);
  RichTextTag tag;
  tag.start = start;
  tag.end = close + 1;
  if (!body.empty() && body.front() == U'/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  if (body == U"b") {
    tag.kind = RichTextTag::Kind::Bold;
    return tag;
  }
  if (body == U"i") {
    tag.kind = RichTextTag::Kind::Italic;
    return tag;
  }
  // End tags carry no value and must leave here; otherwise "</size=20>" would be accepted by the
  // value branches below.
  if (tag.closing) {
    if (body == U"size") {
      tag.kind = RichTextTag::Kind::Size;
    } else if (body == U"color") {
      tag.kind = RichTextTag::Kind::Color;
    } else {
      return std::nullopt;
    }
    return tag;
  }
  if (body.starts_with(U"size=")) {
    const auto size = ParseSize(body.substr(5));
    if (!size) return std::nullopt;
    tag.kind = RichTextTag::Kind::Size;
    tag.size = *size;
    return tag;
  }
  if (body.starts_with(U"color=")) {
    const auto color = ParseColor(body.substr(6));
    if (!color) return std::nullopt;
    tag.kind = RichTextTag::Kind::Color;
    tag.color = *color;
    return tag;
  }
  return std::nullopt;
}

}  // namespace

std::vector<RichTextTag> RichText::Parse(std::u32string_view text) {
  std::vector<RichTextTag> candidates;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != U'<') continue;
    // Stopping at either bracket lets "a < b <i>" work: the first '<' runs into another '<' and is
    // given up, and the scan goes on to find <i>.
    const std::size_t close = text.find_first_of(U"<>", i + 1);
    if (close == std::u32string_view::npos || text[close] != U'>') continue;
    if (auto tag = Recognise(text, i, close)) {
      candidates.push_back(*tag);
      i = close;
    }
  }
  // Pair end tags with the innermost open tag; unpaired ones stay text.
  std::vector<bool> paired(candidates.size(), false);
  std::vector<std::size_t> open;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (!candidates[k].closing) {
      open.push_back(k);
    } else if (!open.empty() && candidates[open.back()].kind == candidates[k].kind) {
      paired[open.back()] = paired[k] = true;
      open.pop_back();
    }
  }
  // Pairs are completed in the order of their end tags; this walk over the candidates restores
  // text order.
  std::vector<RichTextTag> tags;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (paired[k]) tags.push_back(candidates[k]);
  }
  return tags;
}

}  // namespace engine
