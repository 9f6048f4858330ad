// One render message: its kind and the payload record that kind prescribes.
#pragma once

#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "board/messages/RenderMessageType.h"
#include "engine/math/Vector3.h"
#include "engine/objects/Handle.h"

namespace game {

class Board;
class Cell;
class Element;
struct ActiveShellInfo;
struct BeeHitOne;
struct BombExplode;
struct ChangeSprite;
struct CloudCreate;
struct CollectSkillPower;
struct CollectStandardElement;
struct CollectVaseElement;
struct ColorBombExplode;
struct CreateOneMoveToBomb;
struct GloveMove;
struct GrassCreate;
struct MixElement;
struct ProcessBlackCloud;
struct ProcessBox;
struct ProcessBramble;
struct ProcessGrass;
struct ProcessHoney;
struct ProcessIce;
struct ProcessShell;
struct ProcessTreasure;
struct ProcessWhiteCloud;
struct RemoveElement;
struct ShakeOneElement;
struct ShowOrHideSprite;
struct ShowStandbyEffect;
struct SingleBeeExplod;
struct StepToBomb;
struct SwitchElement;

// Payload records travel as std::shared_ptr<Record>; a board or a piece as engine::Handle, a
// cell list as std::vector<engine::Handle<Cell>>, a position as engine::Vector3, a flag as bool;
// std::monostate means none. Anything else does not compile; a payload of another alternative
// than the kind's fails its playback.
using RenderPayload =
    std::variant<std::monostate, std::shared_ptr<ActiveShellInfo>, std::shared_ptr<BeeHitOne>,
                 std::shared_ptr<BombExplode>, std::shared_ptr<ChangeSprite>, std::shared_ptr<CloudCreate>,
                 std::shared_ptr<CollectSkillPower>, std::shared_ptr<CollectStandardElement>,
                 std::shared_ptr<CollectVaseElement>, std::shared_ptr<ColorBombExplode>,
                 std::shared_ptr<CreateOneMoveToBomb>, std::shared_ptr<GloveMove>, std::shared_ptr<GrassCreate>,
                 std::shared_ptr<MixElement>, std::shared_ptr<ProcessBlackCloud>, std::shared_ptr<ProcessBox>,
                 std::shared_ptr<ProcessBramble>, std::shared_ptr<ProcessGrass>, std::shared_ptr<ProcessHoney>,
                 std::shared_ptr<ProcessIce>, std::shared_ptr<ProcessShell>, std::shared_ptr<ProcessTreasure>,
                 std::shared_ptr<ProcessWhiteCloud>, std::shared_ptr<RemoveElement>,
                 std::shared_ptr<ShakeOneElement>, std::shared_ptr<ShowOrHideSprite>,
                 std::shared_ptr<ShowStandbyEffect>, std::shared_ptr<SingleBeeExplod>, std::shared_ptr<StepToBomb>,
                 std::shared_ptr<SwitchElement>, engine::Handle<Board>, engine::Handle<Element>,
                 std::vector<engine::Handle<Cell>>, engine::Vector3, bool>;

struct RenderMessageEvent {
  RenderMessageEvent(RenderMessageType type, RenderPayload message)
      : type(type), message(std::move(message)) {}

  RenderMessageType type;
  RenderPayload message;
};

}  // namespace game
