// Rich-text tags into styled spans.
#include "sdl/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "text/Utf8.h"

namespace sdl {
namespace {

// Parse walks the input once and asks TagEnd at each position whether a whole tag starts there.
// Characters outside tags join the last span while the style stays the same; tags push or pop one
// of three separate stacks, for weight, size and colour, whose tops together form the current
// style. ParseColour reads the colour tag's value and keeps no state, so it also works alone.
struct NamedColour {
  std::string_view name;
  SDL_Color colour;
};

// Names are in lower case because ParseColour lowers the value before comparing. The array size
// must equal the number of rows: a spare row would have an empty name and match an empty value.
constexpr std::array<NamedColour, 22> kNamedColours{{
    {"aqua", {0, 255, 255, 255}},      {"black", {0, 0, 0, 255}},
    {"blue", {0, 0, 255, 255}},        {"brown", {165, 42, 42, 255}},
    {"cyan", {0, 255, 255, 255}},      {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},   {"green", {0, 128, 0, 255}},
    {"grey", {128, 128, 128, 255}},    {"lightblue", {173, 216, 230, 255}},
    {"lime", {0, 255, 0, 255}},        {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},      {"navy", {0, 0, 128, 255}},
    {"olive", {128, 128, 0, 255}},     {"orange", {255, 165, 0, 255}},
    {"purple", {128, 0, 128, 255}},    {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}},  {"teal", {0, 128, 128, 255}},
    {"white", {255, 255, 255, 255}},   {"yellow", {255, 255, 0, 255}},
}};

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Strips one pair of matching quotes. The size check keeps a lone quote from counting as both
// ends. The result points into the caller's text.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// The cast matters: tolower is undefined for negative values, which bytes of non-ASCII UTF-8 can
// be where char is signed.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// What a tag does to the style stacks.
enum class TagKind { Bold, Size, Colour, Other };

TagKind KindOf(std::string_view name) {
  if (name == "b") return TagKind::Bold;
  if (name == "size") return TagKind::Size;
  if (name == "color") return TagKind::Colour;
  return TagKind::Other;
}

}  // namespace

std::optional<SDL_Color> RichText::ParseColour(std::string_view value) {
  value = Unquote(value);
  if (value.starts_with('#')) {
    const std::string_view hex = value.substr(1);
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
      const auto v = HexDigit(hex[i]);
      // The bound is checked before the write, so a ninth digit cannot run past d. Shorter wrong
      // lengths, such as 5, fall to the switch's default.
      if (!v || i >= d.size()) return std::nullopt;
      d[i] = *v;
    }
    auto byte = [&](int i) { return static_cast<Uint8>(d[i] * 16 + d[i + 1]); };
    switch (hex.size()) {
      case 3:
        // Times 17 doubles a digit: 8 becomes 136, the same as 88 in hex, and F becomes 255.
        return SDL_Color{static_cast<Uint8>(d[0] * 17), static_cast<Uint8>(d[1] * 17),
                         static_cast<Uint8>(d[2] * 17), 255};
      case 6: return SDL_Color{byte(0), byte(2), byte(4), 255};
      case 8: return SDL_Color{byte(0), byte(2), byte(4), byte(6)};
      default: return std::nullopt;
    }
  }
  const std::string name = Lower(value);
  for (const NamedColour& n : kNamedColours) {
    if (n.name == name) return n.colour;
  }
  return std::nullopt;
}

// "<b>" at 0 gives 3. An empty "<>", or a '<' or line break before the '>', means no tag, so that
// first '<' is drawn as text.
std::size_t RichText::TagEnd(std::u32string_view text, std::size_t i) {
  if (i >= text.size() || text[i] != U'<') return i;
  for (std::size_t j = i + 1; j < text.size(); ++j) {
    if (text[j] == U'>') return j > i + 1 ? j + 1 : i;
    if (text[j] == U'<' || text[j] == U'\n') return i;
  }
  return i;
}

std::vector<TextSpan> RichText::Parse(std::u32string_view input, const TextStyle& base,
                                      text::Markup markup) {
  std::vector<TextSpan> spans;
  if (markup == text::Markup::Plain) {
    if (!input.empty()) spans.push_back({std::u32string(input), base});
    return spans;
  }
  std::vector<FontWeight> weights{base.weight};
  std::vector<float> sizes{base.size};
  std::vector<SDL_Color> colours{base.colour};
  auto current = [&] { return TextStyle{colours.back(), sizes.back(), weights.back()}; };
  auto append = [&](char32_t c) {
    const TextStyle style = current();
    // Comparing styles rather than watching for tags means a tag pair that changes nothing does
    // not split a span.
    if (spans.empty() || !(spans.back().style == style)) spans.push_back({U"", style});
    spans.back().text += c;
  };

  for (std::size_t i = 0; i < input.size();) {
    const std::size_t end = TagEnd(input, i);
    if (end == i) {
      append(input[i]);
      ++i;
      continue;
    }
    // Takes what lies between the brackets: for "<b>" at 0, end is 3 and the length is 3 - 0 - 2 =
    // 1.
    const std::string tag = text::Utf8::Encode(input.substr(i + 1, end - i - 2));
    i = end;
    const bool closing = tag.starts_with('/');
    const std::string_view body = closing ? std::string_view(tag).substr(1) : std::string_view(tag);
    const std::size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : body.substr(eq + 1);
    const TagKind kind = KindOf(name);
    // A closing tag pops its own stack only, so overlapping tags work: in "<b><color=red></b>" the
    // red goes on after the bold ends.
    if (closing) {
      // The base style stays at the bottom of each stack.
      if (kind == TagKind::Bold && weights.size() > 1) weights.pop_back();
      if (kind == TagKind::Size && sizes.size() > 1) sizes.pop_back();
      if (kind == TagKind::Colour && colours.size() > 1) colours.pop_back();
      continue;
    }
    switch (kind) {
      case TagKind::Bold:
        weights.push_back(FontWeight::Bold);
        break;
      case TagKind::Size: {
        const std::string_view number = Unquote(value);
        float size = 0.0f;
        const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), size);
        // A size that does not read as a positive number keeps the size it is inside.
        const bool valid = ec == std::errc() && ptr == number.data() + number.size() && size > 0.0f;
        // Something is pushed even for an unreadable size such as "20px", so that the end tag pops
        // this entry and not the outer one.
        sizes.push_back(valid ? std::min(size, static_cast<float>(FontSet::kMaxSize)) : sizes.back());
        break;
      }
      case TagKind::Colour: {
        // Alpha 128 in the tag under a label alpha of 128 gives 128 * 128 / 255 = 64.
        auto colour = ParseColour(value);
        // The label's own alpha still fades a coloured span; an unreadable colour keeps the
        // colour it is inside.
        if (colour) colour->a = static_cast<Uint8>(colour->a * base.colour.a / 255);
        colours.push_back(colour.value_or(colours.back()));
        break;
      }
      case TagKind::Other:
        break;
    }
  }
  return spans;
}

}  // namespace sdl
