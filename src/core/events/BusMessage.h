// The argument of an event bus message: what each message type carries.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "core/types/DialogType.h"
#include "core/types/DropType.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;
struct MoveAreaInfo;

// PlayerCanPlay and the dialog switches a flag; PingYu and DropGuide an int; AddSkillPower a
// float; OpenDlg and RecoverDlg a dialog; SelectedDrop a booster; MoveArea and MoveMap the move;
// the board's messages their board; the purchase outcomes their product id (a text);
// std::monostate means none. Anything else does not compile;
// a handler reads the alternative it expects and ignores any other.
using BusMessage = std::variant<std::monostate, bool, std::int32_t, float, DialogType, DropType,
                                std::shared_ptr<const MoveAreaInfo>, engine::Handle<Board>, std::string>;

}  // namespace game
