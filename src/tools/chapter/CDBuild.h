// The build section: which castle item plays its build effect, its stage and delay.
#pragma once

#include <string>
#include <vector>

#include "chapter/CDAction.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game {

// Gathers the widgets with which an author edits the build part of an action: two toggles, and
// text fields for room, item, stage and delay. Load takes the action to show, and each of the four
// text fields has its own handler that receives the new text as a string. Awake claims the single
// instance and OnDestroy releases it, so Instance() relies on the component having woken first.
class CDBuild : public engine::Component, public SingletonComponent<CDBuild> {
 public:
  static CDBuild* Instance() { return Current(); }
  static CDBuild* instance() { return Current(); }

  engine::Handle<engine::Toggle> selectToggle;
  engine::Handle<engine::Toggle> buildToggle;
  engine::Handle<engine::InputField> roomID;
  engine::Handle<engine::InputField> itemID;
  engine::Handle<engine::InputField> stageID;
  engine::Handle<engine::InputField> delayTime;

  // The panel shows the action's section.
  void Load(CDAction& action);
  void OnRoomChange(const std::string& text);
  void OnItemChange(const std::string& text);
  void OnStageChange(const std::string& text);
  void OnDelayChange(const std::string& text);

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
