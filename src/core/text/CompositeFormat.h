// Inserts text arguments into a message with numbered placeholders: "{0}", "{1,-8}", "{2:x}",
// with "{{" and "}}" for literal braces.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CompositeFormat {
 public:
  // nullopt when the message is malformed or names an argument that is missing. An alignment
  // pads the argument with spaces (negative: on the right); a format part is accepted and
  // ignored, since every argument is already text.
  static std::optional<std::string> Apply(std::string_view format,
                                          const std::vector<std::string>& arguments);
};

}  // namespace game
