// The conversation section: the lines spoken, each a text key, a name key, the speaker, the
// portrait and the side.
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
#include "tools/chapter/ToolLineList.h"

namespace game {

class CDConversation : public engine::Component, public SingletonComponent<CDConversation> {
 public:
  static CDConversation* Instance() { return Current(); }
  static CDConversation* instance() { return Current(); }

  engine::Handle<engine::Toggle> leftToggle;
  engine::Handle<engine::Toggle> rightToggle;
  engine::Handle<engine::Dropdown> selectRole;
  engine::Handle<engine::Dropdown> selectExpression;
  engine::Handle<engine::InputField> textIDInput;
  engine::Handle<engine::InputField> nameIDInput;
  ToolLineList _textList;

  // The word the story player reads as the cat.
  static constexpr const char* kCatSpeaker = "Luna";

  // The panel shows the action's section.
  void Load(CDAction& action);
  void BtnAddClicked();
  void BtnDelClicked();
  void OnRoleChange(int option);
  // The entry the fields make now.
  std::string Entry() const;

 protected:
  void Awake() override { ClaimInstance(); }
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
