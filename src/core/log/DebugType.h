// The category of a log line; its member name is written into error lines.
#pragma once

#include <string>

namespace game {

enum class DebugType : int { Battle = 0, Effect = 1, NetWork = 2, Plot = 3, IO = 4, UI = 5, SDK = 6, Other = 7 };

// The member name ("NetWork"); a value outside the list is written as its number.
std::string DebugTypeName(DebugType type);

}  // namespace game
