// The chapter-end screen.
#include "castle/interface/EntranceRenovatedDlg.h"

#include <string>

#include "core/types/DialogType.h"
#include "core/config/GeneralConfig.h"
#include "core/record/UserDataManager.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "progression/StageManage.h"
#include "progression/StoryHooks.h"

namespace game {

void EntranceRenovatedDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::EntranceRenovatedDlg), &EntranceRenovatedDlg::Build);
}

engine::GameObject& EntranceRenovatedDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::EntranceRenovatedDlg);
  EntranceRenovatedDlg& dialog = look.AddDialog<EntranceRenovatedDlg>();
  DialogLook::Localize(look.title(), "EntranceRenovatedDlg_Title");
  // One entry is pushed for each stage in order, whatever the load gives back, so stage n stays at
  // index n - 1 in both lists: room_1 at 0, room_2 at 1.
  for (int stage = 1; stage <= GeneralConfig::MaxStage; ++stage) {
    dialog.spriteArray.push_back(engine::Resources::LoadSprite("Textures/RoomName/room_" + std::to_string(stage)));
    dialog.effectTextureArray.push_back(engine::Resources::LoadSprite("Textures/RoomEffect/room_" + std::to_string(stage)));
  }
  engine::Image& roomName = look.AddIcon({600, 200});
  dialog.roomNameImage = &roomName;
  // The name sits on the banner's face, above its ribbon ends.
  auto& nameRect = static_cast<engine::RectTransform&>(roomName.transform());
  TextLabel& name = UiShapes::Label(UiShapes::Place("RoomName", nameRect, {470.0f, 110.0f}, {0.0f, 4.0f}), 56,
                                    DialogLook::kTitleText);
  name.SetFontStyle(engine::FontStyle::Bold);
  // The key is filled in at each showing by ShowRoomName, which reaches it through the label's
  // LocalizationText.
  DialogLook::Localize(name, "");
  dialog.roomNameText = &name;
  // The effect's own picture fills this strip; the strip draws nothing itself.
  dialog.effectParent = &look.AddRow("Effect", 300.0f).gameObject();
  DialogLook::Localize(look.AddText(""), "EntranceRenovatedDlg_Content");
  // The listeners keep a handle rather than a reference, so a click that outlives the dialog finds
  // it empty and does nothing.
  const engine::Handle<EntranceRenovatedDlg> handle(dialog);
  engine::Button& go = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(go), "EntranceRenovatedDlg_Continue");
  go.onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClick();
  });
  dialog.continueBtn = &go;
  engine::Button& close = look.AddCloseButton();
  close.onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClick();
  });
  dialog.closeBtn = &close;
  return look.root();
}

void EntranceRenovatedDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void EntranceRenovatedDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  Enter();
}

// Prepares one showing: locks the buttons, fills the pictures and the name from the record's
// current stage, then starts the timer that unlocks the buttons.
void EntranceRenovatedDlg::Enter() {
  const int32_t stage = UserDataManager::Instance().userData().stage;
  gameObject().SetActive(true);
  if (closeBtn) closeBtn->SetInteractable(false);
  if (continueBtn) continueBtn->SetInteractable(false);
  // The lower bound is tested before the cast, since a negative stage would turn into a huge
  // unsigned number. With 10 pictures, stages 1 to 10 pass and read indexes 0 to 9; stage 0 or 11
  // is logged and neither picture is set.
  const bool known = stage >= 1 && static_cast<std::size_t>(stage) <= spriteArray.size();
  if (!known) engine::Debug::LogError("EntranceRenovatedDlg: no room picture for stage " + std::to_string(stage));
  if (roomNameImage && known) roomNameImage->SetSprite(spriteArray[static_cast<std::size_t>(stage - 1)]);
  if (roomNameText) ShowRoomName(stage);
  // The picture object is built anew at each showing, so the previous one goes first; otherwise
  // they would pile up under effectParent.
  if (effect_) engine::Object::Destroy(effect_.get());
  if (effectParent) {
    engine::RectTransform& effect = UiShapes::Rect("pingyu", effectParent->transform());
    UiShapes::Stretch(effect);
    engine::Image& picture = UiShapes::Fill(effect, engine::Color::white());
    picture.SetPreserveAspect(true);
    if (known) picture.SetSprite(effectTextureArray[static_cast<std::size_t>(stage - 1)]);
    // Without its texture the effect shows nothing rather than a white box.
    if (!picture.sprite() || !picture.sprite()->file) picture.SetEnabled(false);
    effect_ = &effect.gameObject();
  }
  StartCoroutine(EnableButtonsLater());
}

// Needs roomNameText to be set, which Enter checks. A missing stage model and an unnamed stage
// both give an empty key; it is logged and still set, so the key from an earlier showing does not
// stay.
void EntranceRenovatedDlg::ShowRoomName(int32_t stage) {
  const StageManage* stages = StageManage::Instance();
  const std::string key = stages != nullptr ? stages->GetStageName(stage) : std::string();
  if (key.empty()) engine::Debug::LogError("EntranceRenovatedDlg: no name for stage " + std::to_string(stage));
  auto* label = roomNameText->GetComponent<LocalizationText>();
  if (label != nullptr) label->SetKeyString(key);
}

engine::Routine EntranceRenovatedDlg::EnableButtonsLater() {
  co_await engine::WaitForSeconds{kButtonsDelay};
  // Three seconds have passed, so both handles are tested again in case the buttons went
  // meanwhile.
  if (closeBtn) closeBtn->SetInteractable(true);
  if (continueBtn) continueBtn->SetInteractable(true);
}

// Both buttons end here: the dialog is asked to close first, then the waiting story is told that a
// condition is finished.
void EntranceRenovatedDlg::BtnCloseClick() {
  Close(true);
  StoryHooks::FinishOneCondition(-1);
}

void EntranceRenovatedDlg::Close(bool isAnim) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::EntranceRenovatedDlg, isAnim, true);
  }
}

}  // namespace game
