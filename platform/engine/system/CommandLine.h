// Command-line flags for the game and the tools: "--name value" or "--name=value", switches,
// checked numbers, and a help text listing every flag.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class CommandLine {
 public:
  // Takes the value's text; returns an error text, or nullopt when the value was taken.
  using Apply = std::function<std::optional<std::string>(std::string_view value)>;

  struct Size {
    int width = 0;
    int height = 0;
  };

  CommandLine(std::string program, std::string summary);

  void AddSwitch(std::string name, std::string help, bool* target);
  void AddValue(std::string name, std::string valueName, std::string help, Apply apply);
  // Whole numbers in [min, max].
  void AddInteger(std::string name, std::string valueName, std::string help,
                  std::optional<int64_t>* target, int64_t min, int64_t max);
  // Finite numbers above min (exclusive) and up to max.
  void AddNumber(std::string name, std::string valueName, std::string help,
                 std::optional<double>* target, double above, double max);
  void AddText(std::string name, std::string valueName, std::string help,
               std::optional<std::string>* target);
  // "WIDTHxHEIGHT", each 1..maxSide.
  void AddSize(std::string name, std::string help, std::optional<Size>* target, int maxSide);
  // A flag taken from the arguments by someone else before parsing; listed in the help only.
  void AddListed(std::string name, std::string valueName, std::string help);

  enum class Outcome { Run, Help, Error };
  struct Result {
    Outcome outcome = Outcome::Run;
    std::string message;  // the one-line reason of an error
  };
  // The arguments after the program name. "--help" / "-h" anywhere gives Outcome::Help.
  Result Parse(const std::vector<std::string>& args) const;
  std::string Help() const;

  static std::optional<int64_t> ParseInteger(std::string_view text);
  static std::optional<double> ParseNumber(std::string_view text);

 private:
  struct Flag {
    std::string name;  // without the leading "--"
    std::string valueName;  // empty for a switch
    std::string help;
    bool* switchTarget = nullptr;
    Apply apply;
    bool listedOnly = false;
  };
  const Flag* Lookup(std::string_view name) const;

  std::string program_;
  std::string summary_;
  std::vector<Flag> flags_;
};

}  // namespace engine
