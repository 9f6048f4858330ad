// Number, flag and name texts of the chapter scripts, independent of the device's language.
#include "chapter/ChapterFormat.h"

#include <array>
#include <charconv>
#include <cctype>

#include "core/config/MathTool.h"

namespace game {
namespace {

// Turns script values into text and back. Numbers are written with std::to_chars, which ignores
// the locale, so the decimal point stays '.'. A clip's number is its index in this table, so
// ClipText and ParseClip undo each other only while the order matches the clip enums.
constexpr std::array<std::string_view, 3> kClipNames{"sound_knock", "sound_horn", "sound_cat"};

std::string Fixed2(float value) {
  std::array<char, 64> buffer{};
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
  // The largest float needs 43 characters here (sign, 39 digits, point, two decimals), so 64 leave
  // room.
  if (error != std::errc()) return "0.00";
  return std::string(buffer.data(), end);
}

}  // namespace

// "3;1;;" gives "3", "1", "" and "": a separator at the end adds an empty last piece.
std::vector<std::string> ChapterFormat::Split(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t stop = text.find(separator, start);
    if (stop == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, stop - start));
    start = stop + 1;
  }
}

std::string ChapterFormat::Join(const std::vector<std::string>& pieces, char separator) {
  std::string text;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i > 0) text += separator;
    text += pieces[i];
  }
  return text;
}

std::optional<bool> ChapterFormat::ParseBool(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  std::string lower(text);
  // The cast matters because std::tolower is undefined for negative char values, which UTF-8 bytes
  // can be.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// 0.1f becomes "0.1", not "0.100000001".
std::string ChapterFormat::NumberText(float value) {
  std::array<char, 64> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (error != std::errc()) return "0";
  return std::string(buffer.data(), end);
}

std::string ChapterFormat::PositionText(engine::Vector3 pos) {
  return "(" + Fixed2(pos.x) + ", " + Fixed2(pos.y) + ", " + Fixed2(pos.z) + ")";
}

std::string ChapterFormat::ClipText(int32_t value) {
  if (value >= 0 && value < static_cast<int32_t>(kClipNames.size())) {
    return std::string(kClipNames[static_cast<std::size_t>(value)]);
  }
  return std::to_string(value);
}

std::optional<int32_t> ChapterFormat::ParseClip(std::string_view text) {
  for (std::size_t i = 0; i < kClipNames.size(); ++i) {
    if (kClipNames[i] == text) return static_cast<int32_t>(i);
  }
  // The number is not checked against the table, so a clip without a name survives ClipText and
  // ParseClip as its decimal text.
  return MathTool::ParseInt(text);
}

}  // namespace game
