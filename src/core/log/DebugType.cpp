// Member names of the log categories.
#include "core/log/DebugType.h"

namespace game {

// Maps a log category to its text; the switch has no default, so a value cast from 9 falls through
// to the last line and gives "9".
std::string DebugTypeName(DebugType type) {
  switch (type) {
    case DebugType::Battle: return "Battle";
    case DebugType::Effect: return "Effect";
    case DebugType::NetWork: return "NetWork";
    case DebugType::Plot: return "Plot";
    case DebugType::IO: return "IO";
    case DebugType::UI: return "UI";
    case DebugType::SDK: return "SDK";
    case DebugType::Other: return "Other";
  }
  return std::to_string(static_cast<int>(type));
}

}  // namespace game
