// Flag parsing with one-line error reasons.
#include "engine/system/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

// Flags are registered first, each tied to a target or an apply function; Parse then walks the
// arguments and hands each value to its flag, stopping at the first error. The typed Add methods
// wrap AddValue with a lambda that parses and checks the text, then writes the target or returns
// an error text, which Parse prefixes with the flag's name. Parse and Help work from the same
// list, so registering a flag also gives it its help line. Targets are kept as raw pointers and
// have to outlive parsing.
CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

// The empty value name marks a switch: Parse tests it to decide whether a value is expected and
// whether to use the target or apply.
void CommandLine::AddSwitch(std::string name, std::string help, bool* target) {
  flags_.push_back({std::move(name), "", std::move(help), target, nullptr, false});
}

// valueName must not be empty, or Parse would take the flag for a switch and write through the
// null target.
void CommandLine::AddValue(std::string name, std::string valueName, std::string help,
                           Apply apply) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), nullptr,
                    std::move(apply), false});
}

// Neither target nor apply is set, so Parse has to refuse such a flag before it reaches either.
void CommandLine::AddListed(std::string name, std::string valueName, std::string help) {
  flags_.push_back({std::move(name), std::move(valueName), std::move(help), nullptr, nullptr, true});
}

std::optional<int64_t> CommandLine::ParseInteger(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const char* begin = text.data();
  // from_chars accepts a minus sign but no plus, so a leading plus is stepped over: "+5" gives 5.
  if (!text.empty() && text.front() == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // ptr must have reached the end, or "12abc" would pass as 12. A number too big for 64 bits shows
  // up in ec.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<double> CommandLine::ParseNumber(std::string_view text) {
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

void CommandLine::AddInteger(std::string name, std::string valueName, std::string help,
                             std::optional<int64_t>* target, int64_t min, int64_t max) {
  AddValue(std::move(name), std::move(valueName), std::move(help),
           [target, min, max](std::string_view text) -> std::optional<std::string> {
             const auto value = ParseInteger(text);
             if (!value) return "'" + std::string(text) + "' is not a whole number";
             // Both bounds are allowed: with 1 and 10, 10 is taken and 11 gives "11 is outside
             // 1..10".
             if (*value < min || *value > max) {
               return std::to_string(*value) + " is outside " + std::to_string(min) + ".." +
                      std::to_string(max);
             }
             *target = *value;
             return std::nullopt;
           });
}

void CommandLine::AddNumber(std::string name, std::string valueName, std::string help,
                            std::optional<double>* target, double above, double max) {
  AddValue(std::move(name), std::move(valueName), std::move(help),
           [target, above, max](std::string_view text) -> std::optional<std::string> {
             const auto value = ParseNumber(text);
             if (!value) return "'" + std::string(text) + "' is not a number";
             // The lower bound itself is refused: with above 0 and max 1, 1 is taken and 0 is not.
             if (!(*value > above && *value <= max)) {
               std::ostringstream out;
               out << "'" << text << "' must be above " << above << " and at most " << max;
               return out.str();
             }
             *target = *value;
             return std::nullopt;
           });
}

void CommandLine::AddText(std::string name, std::string valueName, std::string help,
                          std::optional<std::string>* target) {
  AddValue(std::move(name), std::move(valueName), std::move(help),
           [target](std::string_view text) -> std::optional<std::string> {
             // Reached by "--name=" as well as by an empty argument after the flag.
             if (text.empty()) return std::string("needs a non-empty value");
             *target = std::string(text);
             return std::nullopt;
           });
}

void CommandLine::AddSize(std::string name, std::string help, std::optional<Size>* target,
                          int maxSide) {
  AddValue(std::move(name), "WxH", std::move(help),
           [target, maxSide](std::string_view text) -> std::optional<std::string> {
             // Splits at the first x, so "640x480x2" fails because "480x2" is not a whole number.
             const auto x = text.find('x');
             const auto bad = "'" + std::string(text) + "' is not WIDTHxHEIGHT, each 1.." +
                              std::to_string(maxSide);
             if (x == std::string_view::npos) return bad;
             const auto w = ParseInteger(text.substr(0, x));
             const auto h = ParseInteger(text.substr(x + 1));
             // The sides are compared as 64-bit numbers before they are narrowed to int, so a huge
             // side can't wrap into range.
             if (!w || !h || *w < 1 || *h < 1 || *w > maxSide || *h > maxSide) return bad;
             *target = Size{static_cast<int>(*w), static_cast<int>(*h)};
             return std::nullopt;
           });
}

// The first match wins: a second flag registered under the same name shows in the help but is not
// reached.
const CommandLine::Flag* CommandLine::Lookup(std::string_view name) const {
  for (const auto& f : flags_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) const {
  // Help is looked for before any parsing, so it wins over errors elsewhere and leaves the targets
  // unwritten.
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") return {Outcome::Help, {}};
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The length test also refuses a bare "--", which has no name.
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      return {Outcome::Error, "unexpected argument '" + arg + "' (see --help)"};
    }
    std::string_view body = std::string_view(arg).substr(2);
    std::optional<std::string_view> inlineValue;
    // Only the first = separates name and value: "--name=a=b" gives "a=b".
    if (const auto eq = body.find('='); eq != std::string_view::npos) {
      inlineValue = body.substr(eq + 1);
      body = body.substr(0, eq);
    }
    const Flag* flag = Lookup(body);
    const std::string shown = "--" + std::string(body);
    if (flag == nullptr || flag->listedOnly) {
      return {Outcome::Error, "unknown flag " + shown + " (see --help)"};
    }
    if (flag->valueName.empty()) {
      if (inlineValue) return {Outcome::Error, shown + " takes no value"};
      *flag->switchTarget = true;
      continue;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
      // Moves i past the value so the loop doesn't read it as a flag. A single dash gets through,
      // which lets "--name -5" pass a negative number.
      value = args[++i];
    } else {
      return {Outcome::Error, shown + " needs a value " + flag->valueName};
    }
    // "--out --seed" is a forgotten value, never a file named "--seed".
    if (value.starts_with("--")) return {Outcome::Error, shown + " needs a value " + flag->valueName};
    // Flags ahead of a failing one have already written their targets, so after an Error the
    // targets may be partly filled.
    if (auto error = flag->apply(value)) return {Outcome::Error, shown + ": " + *error};
  }
  return {Outcome::Run, {}};
}

std::string CommandLine::Help() const {
  std::ostringstream out;
  out << "Usage: " << program_ << " [flags]\n" << summary_ << "\n\nFlags:\n";
  std::size_t width = 0;
  auto left = [](const Flag& f) {
    return "--" + f.name + (f.valueName.empty() ? "" : " " + f.valueName);
  };
  // The widest entry sets the column before anything is printed. With a width of 12, a 6-character
  // entry is followed by 8 spaces.
  for (const auto& f : flags_) width = std::max(width, left(f).size());
  const std::string helpLine = "--help";
  width = std::max(width, helpLine.size());
  for (const auto& f : flags_) {
    const std::string l = left(f);
    out << "  " << l << std::string(width - l.size() + 2, ' ') << f.help << "\n";
  }
  out << "  " << helpLine << std::string(width - helpLine.size() + 2, ' ')
      << "show this text and exit\n";
  return out.str();
}

}  // namespace engine
