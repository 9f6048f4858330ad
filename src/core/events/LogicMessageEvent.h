// One queued board logic message: its kind and the payload record that kind prescribes.
#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/events/LogicMessageType.h"
#include "engine/objects/Handle.h"

namespace game {

// The board's records, named here only so the frame loop's queue can carry them.
class Board;
struct ButterFlyToTargetMessage;
struct CreateBombWhenFinish;
struct GoldFlyToTargetMessage;
struct ProcessDoubleClick;
struct RemoveElementListMessage;
struct RemoveElementListToBombMessage;
struct SwitchMessage;
struct UnLock;

// Records travel as std::shared_ptr<Record> (a copy of the event shares the record), a board as
// engine::Handle<Board>; std::monostate means none. Anything else does not compile; a payload of
// another alternative than the kind's fails its handling.
using LogicPayload =
    std::variant<std::monostate, std::shared_ptr<SwitchMessage>, std::shared_ptr<RemoveElementListMessage>,
                 std::shared_ptr<CreateBombWhenFinish>, std::shared_ptr<ButterFlyToTargetMessage>,
                 std::shared_ptr<GoldFlyToTargetMessage>, std::shared_ptr<RemoveElementListToBombMessage>,
                 std::shared_ptr<UnLock>, std::shared_ptr<ProcessDoubleClick>, engine::Handle<Board>>;

struct LogicMessageEvent {
  LogicMessageEvent(LogicMessageType type, LogicPayload message) : type(type), message(std::move(message)) {}
  // A record given by value is shared from here on.
  template <class Record>
    requires std::constructible_from<LogicPayload, std::shared_ptr<std::decay_t<Record>>>
  LogicMessageEvent(LogicMessageType type, Record&& record)
      : LogicMessageEvent(type, std::make_shared<std::decay_t<Record>>(std::forward<Record>(record))) {}

  LogicMessageType type;
  LogicPayload message;
};

}  // namespace game
