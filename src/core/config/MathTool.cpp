// Weighted choice and vector parsing.
#include "core/config/MathTool.h"

#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/system/Debug.h"
#include "engine/math/Random.h"

namespace game {
namespace {

// The whole trimmed text as one number of type T, '.' as the decimal point.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
  text = MathTool::Trim(text);
  // A leading '+' is allowed, as in the files' older writers.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  // A lone "+" or a "+-5" keeps its plus sign, which from_chars then refuses.
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The number has to reach the end of the text and fit the type: "12px" fails, as do "1.5" and
  // "3000000000" read as int32_t.
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

// The result views the caller's text and is valid only as long as that text is.
std::string_view MathTool::Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kSpace);
  return text.substr(first, last - first + 1);
}

std::string MathTool::GetRandomKeyFromWeightDict(const WeightDict& dict) {
  // Summed wide, so large weights cannot wrap round to a negative total.
  int64_t sum = 0;
  for (const auto& entry : dict) sum += entry.second;
  // An empty dictionary sums to 0 and ends here too.
  if (sum <= 0) return "None";
  // The maximum itself is refused because the draw below needs sum + 1 to fit an int.
  if (sum >= std::numeric_limits<int>::max()) {
    engine::Debug::LogError("MathTool: the weights sum to " + std::to_string(sum) +
                            ", more than a draw can cover");
    return "None";
  }
  const int r = engine::Random::Range(1, static_cast<int>(sum) + 1);
  int64_t total = 0;
  for (const auto& [key, weight] : dict) {
    total += weight;
    // The first key whose running total reaches r wins. With weights 2 and 3, r = 2 picks the
    // first key and r = 3 the second, as the totals are 2 and 5.
    if (total >= r) return key;
  }
  return "None";
}

std::optional<float> MathTool::ParseFloat(std::string_view text) { return ParseNumber<float>(text); }

std::optional<int32_t> MathTool::ParseInt(std::string_view text) { return ParseNumber<int32_t>(text); }

engine::Vector3 MathTool::QuadraticBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2, float s) {
  // The three factors sum to 1: s = 0 gives p0, s = 1 gives p2, and s = 0.5 weighs the points
  // 0.25, 0.5 and 0.25. s is not clamped.
  return p0 * ((1 - s) * (1 - s)) + p1 * (2 * s * (1 - s)) + p2 * (s * s);
}

engine::Vector3 MathTool::GetVec3ByString(std::string_view str) {
  std::string text;
  text.reserve(str.size());
  for (char c : str) {
    // Parentheses are dropped wherever they stand, so "(1,2,3)" and "1,2,3" read alike.
    if (c != '(' && c != ')') text += c;
  }
  std::string reason;
  float parts[3] = {0.0f, 0.0f, 0.0f};
  std::size_t start = 0;
  // Stops at the first fault; anything after a third comma is ignored.
  for (int i = 0; i < 3 && reason.empty(); ++i) {
    if (start > text.size()) {
      reason = "the text has fewer than three parts";
      break;
    }
    const std::size_t comma = text.find(',', start);
    const std::size_t stop = comma == std::string::npos ? text.size() : comma;
    const std::string_view part = Trim(std::string_view(text).substr(start, stop - start));
    if (const std::optional<float> value = ParseFloat(part)) {
      parts[i] = *value;
    } else {
      reason = "'" + std::string(part) + "' is not a number";
    }
    // Without a further comma, start goes one past the size to mark the end. So "1,2" is reported
    // as too short, while "1,2," leaves an empty third part that is not a number.
    start = comma == std::string::npos ? text.size() + 1 : comma + 1;
  }
  if (!reason.empty()) {
    engine::Debug::LogError("Failed to parse Vector3 from string: " + text + "\nError: " + reason);
    // The same value as a parsed "(0,0,0)"; only the error line tells them apart.
    return engine::Vector3::zero();
  }
  return engine::Vector3(parts[0], parts[1], parts[2]);
}

}  // namespace game
