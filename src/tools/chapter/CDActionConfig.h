// The current action's time field and its six section toggles and panels (camera, role,
// conversation, build, other, audio).
#pragma once

#include <array>
#include <string>

#include "chapter/CDAction.h"
#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace game {

enum class CDSection : int { Camera = 0, Role = 1, Conversation = 2, Build = 3, Other = 4, Audio = 5 };

class CDActionConfig : public engine::Component, public SingletonComponent<CDActionConfig> {
 public:
  static CDActionConfig* Instance() { return Current(); }
  static CDActionConfig* instance() { return Current(); }

  static constexpr int kSectionCount = 6;
  static constexpr std::array<const char*, kSectionCount> kSectionNames = {
      "camera", "role", "conversation", "build", "other", "audio"};

  engine::Handle<engine::InputField> actionTime;
  std::array<engine::Handle<engine::GameObject>, kSectionCount> panels;
  std::array<engine::Handle<engine::Toggle>, kSectionCount> panelActive;

  static bool& SectionFlag(CDAction& action, int section);

  void CloseAll();
  void SelectBtnClicked(int idx);
  // The section toggle idx changed.
  void OnPanelActiveValueChange(int idx, bool on);
  void OnCameraPanelActiveValueChange(bool on) { OnPanelActiveValueChange(0, on); }
  void OnRolePanelActiveValueChange(bool on) { OnPanelActiveValueChange(1, on); }
  void OnConversationPanelActiveValueChange(bool on) { OnPanelActiveValueChange(2, on); }
  void OnBuildPanelActiveValueChange(bool on) { OnPanelActiveValueChange(3, on); }
  void OnOtherPanelActiveValueChange(bool on) { OnPanelActiveValueChange(4, on); }
  void OnAudioPanelActiveValueChange(bool on) { OnPanelActiveValueChange(5, on); }
  void OnTimeValueChange(const std::string& text);
  void Init();
  void UnselectAllToggle();

  // The action's time and section flags into the controls; all panels close.
  void ShowAction(const CDAction& action);
  // The toggles into the action's section flags.
  void CopyToggles(CDAction& action) const;
  // The open panel, or -1.
  int openPanel() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
