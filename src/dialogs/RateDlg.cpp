// The rating prompt.
#include "dialogs/RateDlg.h"

#include "core/hooks/CastleScreen.h"
#include "core/log/DebugUtils.h"
#include "core/hooks/RoleView.h"
#include "core/hooks/StoreFront.h"
#include "core/config/UIConfig.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Application.h"
#include "engine/system/Resources.h"

namespace game {

// Builds the rating prompt on the shared presenter and handles a tap on its rate button. The tap
// records the running version in the player record, tries the store page, then closes and gives
// the castle back; the close button goes to the base's handler and records no version. The star
// image is stored as the slide icon, so the base hides it when a showing starts and reveals it
// after the slide.
engine::GameObject& RateDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::RateDlg);
  RateDlg& dialog = look.AddDialog<RateDlg>();
  engine::Image& stars = look.AddIcon({420, 120});
  stars.SetSprite(engine::Resources::LoadSprite("Textures/Elements2/rate_stars"));
  dialog.starImage = &stars.gameObject();
  DialogLook::Localize(look.AddText(""), "RateDlg_Content");
  const engine::Handle<RateDlg> handle(dialog);
  engine::Button& rate = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(rate), "RateDlg_Rate");
  rate.onClick.AddListener([handle] {
    if (handle) handle->BtnRateClick();
  });
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClick();
  });
  BuildPresenter(look, dialog, "RateDlg_Title", "RolePromptDlg_SpeakerName");
  return look.root();
}

void RateDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void RateDlg::BtnRateClick() {
  SetHoldingCanvasOrder(UIConfig::DialogSortingOrder);
  UserDataManager& records = UserDataManager::Instance();
  // Recorded and saved before the store is tried, so the version counts as rated even when no page
  // opens; that failure is only logged.
  records.userData().rateVersion = engine::Application::version();
  records.Save(true);
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideMask();
  StoreFront* store = StoreFront::Instance();
  if (store == nullptr || !store->OpenStoreRate()) {
    DebugUtils::LogError(DebugType::UI, "RateDlg: no store back-end, the rating page cannot be opened");
  }
  Close(true);
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  HideIfClosed();
}

}  // namespace game
