// The other section: chapter end, black screen, the rename prompts and a room to open.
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

class CDOther : public engine::Component, public SingletonComponent<CDOther> {
 public:
  static CDOther* Instance() { return Current(); }
  static CDOther* instance() { return Current(); }

  engine::Handle<engine::Toggle> stageFinalToggle;
  engine::Handle<engine::Toggle> blackScreenToggle;
  engine::Handle<engine::Toggle> catRenameToggle;
  engine::Handle<engine::Toggle> castleRenameToggle;
  engine::Handle<engine::Toggle> unlockRoomToggle;
  engine::Handle<engine::InputField> unlockRoomIDInput;

  // The panel shows the action's section.
  void Load(CDAction& action);
  void OnStageFinalChange(bool on);
  void OnBlackScreenChange(bool on);
  void OnCatRenameChange(bool on);
  void OnCastleRenameChange(bool on);
  // The room toggle or the room field changed.
  void OnUnlockRoomChange();

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
