// The idle behaviour tables: loaded when the castle scene wakes and answering look-ups on them.
// Idle play itself runs on the idle-action script alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "roles/IdleConfigData.h"

namespace game {

class IdleActionManager : public engine::Component, public SingletonComponent<IdleActionManager> {
 public:
  static constexpr std::string_view ActionConfigPath = "Config/IdleAction/ActionConfig";
  static constexpr std::string_view StepConfigPath = "Config/IdleAction/StepConfig";
  static constexpr std::string_view WalkConfigPath = "Config/IdleAction/WalkConfig";
  static constexpr std::string_view BubbleConfigPath = "Config/IdleAction/BubbleConfig";
  static constexpr std::string_view AnimConfigPath = "Config/IdleAction/AnimConfig";

  // The castle scene's manager; null elsewhere.
  static IdleActionManager* Instance() { return Current(); }

  // Reads the five tables; a missing one is empty.
  void LoadTables();
  // Every step reads as one line.
  void RemoveSpecialChar();
  // The step lists of the role's rows whose window holds the last finished task, each
  // followed by ','.
  std::string GetUnlockStepId(int roleType) const;
  // False also for a window that is not two "stage-task" texts (logged when the table loads).
  bool JudgeRightTask(const ActionConfigData& row) const;
  // The steps of the first row with that id; empty when none.
  std::string GetActionStepById(int stepID) const;
  // The positions of the type's rows, each followed by ';'.
  std::string GetWalkPosition(int walkType) const;
  // The text keys of the type's rows, each followed by ';'.
  std::string GetBubbleText(int bubbleType) const;
  // A role letter and a row id ("K7": Arthur's cell of the last row with ID 7); the letters
  // are A Brena, B John, K Arthur, M Dezu, C Cat. Empty for another letter or no such row.
  std::string GetAnimName(std::string_view animType) const;

  std::vector<ActionConfigData> actionConfig;
  std::vector<StepConfigData> stepConfig;
  std::vector<WalkConfigData> walkConfig;
  std::vector<BubbleConfigData> bubbleConfig;
  std::vector<AnimConfigData> animConfig;

 protected:
  void Awake() override;

 private:
};

}  // namespace game
