// Arabic-script shaping on GNU FriBidi.
#include "text/ArabicShaper.h"

#include <fribidi.h>

#include <limits>
#include <numeric>

#include "encoding/Utf8.h"

namespace text {

namespace {

// Turns logical text into display order line by line, collecting characters and their source
// indices side by side. Each line passes through FriBidi in a fixed order, because bidi types feed
// brackets, both feed the levels, and joining, shaping and reordering build on those. A line that
// has nothing to shape, or that FriBidi fails on, is copied through with its indices counting
// straight up.
constexpr FriBidiFlags kShapeFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// Both tests are needed: explicit controls such as RLE carry the right-to-left bit without being
// letters.
bool HasRightToLeftLetter(const std::vector<FriBidiCharType>& types) {
  for (FriBidiCharType type : types) {
    if (FRIBIDI_IS_LETTER(type) && FRIBIDI_IS_RTL(type)) {
      return true;
    }
  }
  return false;
}

// Grows both outputs by the same amount, which keeps sourceIndex[i] describing out[i].
void AppendUnchanged(std::u32string_view line, std::size_t offset, std::u32string& out,
                     std::vector<std::size_t>& sourceIndex) {
  out.append(line);
  for (std::size_t i = 0; i < line.size(); ++i) {
    sourceIndex.push_back(offset + i);
  }
}

}  // namespace

std::string ArabicShaper::Shape(std::string_view logicalUtf8) {
  return encoding::Utf8::Encode(Shape(encoding::Utf8::Decode(logicalUtf8)));
}

std::u32string ArabicShaper::Shape(std::u32string_view logical) {
  std::vector<std::size_t> sourceIndex;
  return Shape(logical, sourceIndex);
}

std::u32string ArabicShaper::Shape(std::u32string_view logical,
                                   std::vector<std::size_t>& sourceIndex) {
  std::u32string out;
  out.reserve(logical.size());
  // Indices left from an earlier call would no longer line up with the fresh output.
  sourceIndex.clear();
  sourceIndex.reserve(logical.size());
  std::size_t start = 0;
  // For "ab\ncd" the line feed is at 2 and the next line starts at 3. A trailing line feed leads
  // to one last empty line, which adds nothing.
  while (true) {
    const std::size_t end = logical.find(U'\n', start);
    std::u32string_view line = logical.substr(
        start, end == std::u32string_view::npos ? std::u32string_view::npos : end - start);
    // A "\r\n" ending stays at the end of its line rather than being reordered into it.
    const bool carriageReturn = !line.empty() && line.back() == U'\r';
    if (carriageReturn) {
      line.remove_suffix(1);
    }
    ShapeLine(line, start, out, sourceIndex);
    if (carriageReturn) {
      AppendUnchanged(U"\r", start + line.size(), out, sourceIndex);
    }
    if (end == std::u32string_view::npos) {
      break;
    }
    AppendUnchanged(U"\n", end, out, sourceIndex);
    start = end + 1;
  }
  return out;
}

void ArabicShaper::ShapeLine(std::u32string_view line, std::size_t offset, std::u32string& out,
                             std::vector<std::size_t>& sourceIndex) {
  // The length must fit FriBidi's signed index type before the cast below.
  if (line.empty() ||
      line.size() > static_cast<std::size_t>(std::numeric_limits<FriBidiStrIndex>::max())) {
    AppendUnchanged(line, offset, out, sourceIndex);
    return;
  }
  const auto length = static_cast<FriBidiStrIndex>(line.size());
  std::vector<FriBidiChar> chars(line.begin(), line.end());
  std::vector<FriBidiCharType> types(line.size());
  fribidi_get_bidi_types(chars.data(), length, types.data());
  // Under the right-to-left paragraph direction used below, "Hello!" would come out as "!Hello".
  if (!HasRightToLeftLetter(types)) {
    AppendUnchanged(line, offset, out, sourceIndex);
    return;
  }

  std::vector<FriBidiBracketType> brackets(line.size());
  fribidi_get_bracket_types(chars.data(), length, types.data(), brackets.data());
  // Lines with Persian in them read right to left as a whole, whatever word they start with.
  FriBidiParType direction = FRIBIDI_PAR_RTL;
  std::vector<FriBidiLevel> levels(line.size());
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                          levels.data()) == 0) {
    AppendUnchanged(line, offset, out, sourceIndex);
    return;
  }

  std::vector<FriBidiJoiningType> joining(line.size());
  fribidi_get_joining_types(chars.data(), length, joining.data());
  // Starts as a copy of the joining types, which the join step then updates in place.
  std::vector<FriBidiArabicProp> arabic(joining.begin(), joining.end());
  fribidi_join_arabic(types.data(), length, levels.data(), arabic.data());
  fribidi_shape(kShapeFlags, levels.data(), length, arabic.data(), chars.data());

  // A ligature leaves a filler where its first letter was; drop those, keep any the text had.
  std::vector<bool> filler(line.size(), false);
  // Must run before reordering, while chars and line still share logical positions.
  for (std::size_t i = 0; i < line.size(); ++i) {
    filler[i] = chars[i] == FRIBIDI_CHAR_FILL && line[i] != FRIBIDI_CHAR_FILL;
  }

  // Starts as the identity and is permuted along with chars, so map[i] ends as the logical index
  // of display position i.
  std::vector<FriBidiStrIndex> map(line.size());
  std::iota(map.begin(), map.end(), 0);
  if (fribidi_reorder_line(kShapeFlags, types.data(), length, 0, direction, levels.data(),
                           chars.data(), map.data()) == 0) {
    AppendUnchanged(line, offset, out, sourceIndex);
    return;
  }

  // Lam-alef at 0 and 1 becomes filler and ligature; reversed, the ligature comes first with
  // source 1, and source 0 is dropped.
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto source = static_cast<std::size_t>(map[i]);
    if (!filler[source]) {
      out.push_back(static_cast<char32_t>(chars[i]));
      sourceIndex.push_back(offset + source);
    }
  }
}

}  // namespace text
