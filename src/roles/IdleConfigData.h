// Rows of the five idle behaviour tables under "Config/IdleAction/": which step lists a role may
// draw from in a task window, the steps, walk targets, bubble texts and animation names.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct ActionConfigData {
  int32_t ID = 0;
  // The task window's start and end, stage and task joined by '-'.
  std::string StartTaskID;
  std::string TaskID;
  int32_t RoleType = 0;
  // Step ids joined by ','; whatever follows a '.' in one is ignored.
  std::string StepAction;
};

struct StepConfigData {
  int32_t ID = 0;
  // Steps joined by ';', each actions joined by ',': A animation code, B bubble type, W walk
  // type, D delay in seconds.
  std::string ActionStep;
};

struct WalkConfigData {
  int32_t Type = 0;
  // A target position and final rotation: "(x,y,z)(x,y,z,w)".
  std::string Position;
};

struct BubbleConfigData {
  int32_t Type = 0;
  std::string Text;
};

struct AnimConfigData {
  int32_t ID = 0;
  // Animation names joined by ';', per role.
  std::string John;
  std::string Brena;
  std::string Arthur;
  std::string Dezu;
  std::string Cat;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(ActionConfigData, ID, StartTaskID, TaskID, RoleType, StepAction)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(StepConfigData, ID, ActionStep)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WalkConfigData, Type, Position)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(BubbleConfigData, Type, Text)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(AnimConfigData, ID, John, Brena, Arthur, Dezu, Cat)

}  // namespace game
