// Numbers are read whole or not at all: a part with anything but an optional sign and digits
// (blanks around it aside) counts as not a number.
#include "startup/LegacyVersionRule.h"

#include <charconv>
#include <string>

namespace game {

namespace {

// Returns a view into the caller's text, which must stay alive as long as the result. Text made
// only of blanks becomes empty.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int32_t> ReadNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so "12a" leaves last short of end
  // and is refused. A value outside int32_t is reported through ec.
  if (ec != std::errc() || last != end) return std::nullopt;
  return value;
}

// Empty parts are kept, because Decide reads by position: "5##7" gives "5", "" and "7". Text
// without a separator comes back as one part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

// Joins the digits across the dots: "1.2.3" becomes 123. Letters, an empty text or a number too
// large for int32_t give nothing.
std::optional<int32_t> LegacyVersionRule::NativeVersion(std::string_view appVersion) {
  std::string digits;
  for (char c : appVersion) {
    if (c != '.') digits.push_back(c);
  }
  return ReadNumber(digits);
}

LegacyVersionRule::Outcome LegacyVersionRule::Decide(std::optional<int32_t> native, std::string_view answer,
                                                     int32_t storedVersion) {
  Outcome outcome;
  if (answer.empty() || answer == "NoData") return outcome;
  outcome.connected = true;
  const std::vector<std::string_view> parts = Split(answer, '#');
  // The service did answer, so connected stays true even when the answer cannot be used.
  if (!native || parts.size() < 4) return outcome;
  const std::optional<int32_t> newest = ReadNumber(parts[0]);
  const std::optional<int32_t> mustUpdateUpTo = ReadNumber(parts[3]);
  if (!newest || !mustUpdateUpTo) return outcome;
  const bool forced = parts[1] == "0";

  // For "120#1#x#100" the newest is 120, not forced, and updates are compulsory up to 100. Native
  // 100 must update, as the limit is inclusive; native 110 goes on below.
  if ((*native < *newest && forced) || *mustUpdateUpTo >= *native) {
    outcome.action = Action::ForceUpdate;
    return outcome;
  }
  int32_t stored = storedVersion;
  if (stored < *native) {
    stored = *native;
    outcome.savedVersions.push_back(stored);
  }
  // With stored 105, native 110 and newest 120, both 110 and 120 are saved and an update is
  // offered. Once 120 is stored this block is skipped, so the same version is not offered again.
  if (stored != *newest) {
    stored = *newest;
    outcome.savedVersions.push_back(stored);
    if (*native < *newest && !forced) outcome.action = Action::OfferUpdate;
  }
  return outcome;
}

}  // namespace game
