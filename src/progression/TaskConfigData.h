// One row of a stage's task table ("Config/Task/chapter" + stage).
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

struct TaskConfigData {
  std::string Name;            // text key of the title
  int32_t ID = 0;              // unique in the stage; also the task's place in the chapter script
  int32_t Stage = 0;
  std::string StartCondition;  // "" or ',' entries, each a finished task's id before its first '.'
  int32_t FinishConditionNum = 0;  // story steps; below 2 means one step
  int32_t CostScrollNum = 0;       // scrolls per step
  std::string TitleImage;          // icon "Textures/TaskIcon/" + TitleImage
  std::string PlotID;              // ',' entries, each an older string plot's id before '.'
  std::string ExistRoleID;         // ',' entries, each a RoleType number before '.'
  std::string GenerateRole;        // RoleType digit, then "(x,y,z)"
  int32_t IsAuto = 0;              // 1: plays by itself, never offered as a row

  friend bool operator==(const TaskConfigData&, const TaskConfigData&) = default;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(TaskConfigData, Name, ID, Stage, StartCondition,
                                                FinishConditionNum, CostScrollNum, TitleImage,
                                                PlotID, ExistRoleID, GenerateRole, IsAuto)

}  // namespace game
