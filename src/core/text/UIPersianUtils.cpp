// Persian shaping for labels, keeping rich-text tags around their words.
#include "core/text/UIPersianUtils.h"

#include <algorithm>
#include <cstddef>

#include "text/ArabicShaper.h"
#include "encoding/Utf8.h"

namespace game {

namespace {

// A piece is markup only when it is a whole "<...>": a lone '<' in a sentence stays text.
bool IsTag(std::string_view piece) {
  return piece.size() >= 3 && piece.front() == '<' && piece.back() == '>';
}

bool IsEndTag(std::string_view piece) { return IsTag(piece) && piece[1] == '/'; }

bool IsStartTag(std::string_view piece) { return IsTag(piece) && piece[1] != '/'; }

// "b" of "<b>", "color" of "<color=#fff>" and of "</color>", lower-cased.
std::string TagName(std::string_view tag) {
  std::size_t i = tag[1] == '/' ? 2 : 1;
  std::string name;
  for (; i < tag.size(); ++i) {
    const char c = tag[i];
    if (c == '=' || c == ' ' || c == '>' || c == '/') {
      break;
    }
    name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return name;
}

// Letters, digits and everything from the space to '_', which shaping would leave as it is.
bool IsPlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 0x20 && c <= 0x5F) || (c >= 'a' && c <= 'z');
  });
}

struct Tag {
  std::string open;
  std::string close;
  std::string name;
};

// Closes the open tags that `wanted` lacks (innermost first) and opens the ones it adds, so the
// output stays properly nested whatever order the characters come in.
void MoveToTags(std::vector<int>& open, const std::vector<int>& wanted, std::vector<Tag>& tags,
                std::string& out) {
  std::size_t common = 0;
  while (common < open.size() && common < wanted.size() && open[common] == wanted[common]) {
    ++common;
  }
  for (std::size_t i = open.size(); i > common; --i) {
    const Tag& tag = tags[static_cast<std::size_t>(open[i - 1])];
    out += tag.close.empty() ? "</" + tag.name + ">" : tag.close;
  }
  open.resize(common);
  for (std::size_t i = common; i < wanted.size(); ++i) {
    out += tags[static_cast<std::size_t>(wanted[i])].open;
    open.push_back(wanted[i]);
  }
}

}  // namespace

std::string UIPersianUtils::ToPersian(std::string_view text) { return text::ArabicShaper::Shape(text); }

std::string UIPersianUtils::ToPersianWithMeta(std::string_view text) {
  if (text.empty() || IsPlainAscii(text)) {
    return std::string(text);
  }

  // The tags enclosing each logical character, as a state: the list of open tags, outermost
  // first. Letters join across tags, so the text between them is shaped as one.
  std::vector<Tag> tags;
  std::vector<std::vector<int>> states{{}};
  std::vector<int> stack;
  std::vector<std::size_t> stateOf;
  std::u32string logical;
  for (const std::string& piece : SplitTags(text)) {
    if (IsEndTag(piece)) {
      const std::string name = TagName(piece);
      const auto match = std::find_if(stack.rbegin(), stack.rend(), [&](int id) {
        return tags[static_cast<std::size_t>(id)].name == name;
      });
      if (match == stack.rend()) {
        continue;  // an end tag that closes nothing is dropped
      }
      tags[static_cast<std::size_t>(*match)].close = piece;
      stack.erase(std::next(match).base());
      states.push_back(stack);
    } else if (IsStartTag(piece)) {
      tags.push_back(Tag{piece, "", TagName(piece)});
      stack.push_back(static_cast<int>(tags.size() - 1));
      states.push_back(stack);
    } else {
      const std::u32string chars = encoding::Utf8::Decode(piece);
      logical += chars;
      stateOf.insert(stateOf.end(), chars.size(), states.size() - 1);
    }
  }

  std::vector<std::size_t> sources;
  const std::u32string shaped = text::ArabicShaper::Shape(logical, sources);
  std::string out;
  out.reserve(text.size() * 2);
  std::vector<int> open;
  for (std::size_t i = 0; i < shaped.size(); ++i) {
    MoveToTags(open, states[stateOf[sources[i]]], tags, out);
    out += encoding::Utf8::Encode(std::u32string_view(&shaped[i], 1));
  }
  MoveToTags(open, {}, tags, out);
  return out;
}

std::string UIPersianUtils::FindStartTag(const std::vector<std::string>& output, int endTagCount) {
  int seen = 0;
  for (const std::string& piece : output) {
    if (IsStartTag(piece) && ++seen == endTagCount) {
      return piece;
    }
  }
  return "";
}

std::string UIPersianUtils::FindEndTag(const std::vector<std::string>& output, int startTagCount) {
  int seen = 0;
  for (auto piece = output.rbegin(); piece != output.rend(); ++piece) {
    if (IsEndTag(*piece) && ++seen == startTagCount) {
      return *piece;
    }
  }
  return "";
}

std::vector<std::string> UIPersianUtils::SplitTags(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : text) {
    if (c == '<' && !piece.empty()) {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
    piece.push_back(c);
    if (c == '>') {
      pieces.push_back(std::move(piece));
      piece.clear();
    }
  }
  if (!piece.empty()) {
    pieces.push_back(std::move(piece));
  }
  return pieces;
}

}  // namespace game
