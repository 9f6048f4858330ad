// Templates of the dialogs and of the dialog manager.
#include "dialogs/DialogPrefabs.h"

#include <functional>
#include <map>
#include <string>

#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/config/UIConfig.h"
#include "core/ui/UiRects.h"
#include "core/ui/UiShapes.h"
#include "dialogs/BanAccountDlg.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/FeedbackDlg.h"
#include "dialogs/FixedLayoutSize.h"
#include "dialogs/ForceUpdateDlg.h"
#include "dialogs/GeneralPopUpDlg.h"
#include "dialogs/HavingFunDlg.h"
#include "dialogs/HelpDlg.h"
#include "dialogs/LoadingDlg.h"
#include "dialogs/LostNetworkDlg.h"
#include "dialogs/MultiLanguageDlg.h"
#include "dialogs/NoticeDlg.h"
#include "dialogs/OverlayOption.h"
#include "dialogs/QuitGameDlg.h"
#include "dialogs/RateDlg.h"
#include "dialogs/RenameDlg.h"
#include "dialogs/SettingDlg.h"
#include "dialogs/UpdateDlg.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

namespace {

using Builder = std::function<engine::GameObject&(engine::Transform& parent)>;

// The kinds whose dialog classes exist; every other kind is an empty BaseDialog panel.
const std::map<DialogType, Builder>& OwnBuilders() {
  // Built on the first call and kept, so the find and end calls in Register work on the same map.
  static const std::map<DialogType, Builder> builders = {
      {DialogType::HelpDlg, &HelpDlg::Build},
      {DialogType::QuitGameDlg, &QuitGameDlg::Build},
      {DialogType::UpdateDlg, &UpdateDlg::Build},
      {DialogType::ForceUpdateDlg, &ForceUpdateDlg::Build},
      {DialogType::LostNetworkDlg, &LostNetworkDlg::Build},
      {DialogType::LoadingDlg, &LoadingDlg::Build},
      {DialogType::NoticeDlg, &NoticeDlg::Build},
      {DialogType::GeneralPopUpDlg, &GeneralPopUpDlg::Build},
      {DialogType::BanAccountDlg, &BanAccountDlg::Build},
      {DialogType::SettingDlg, &SettingDlg::Build},
      {DialogType::MultiLanguageDlg, &MultiLanguageDlg::Build},
      {DialogType::HavingFunDlg, &HavingFunDlg::Build},
      {DialogType::RateDlg, &RateDlg::Build},
      {DialogType::FeedbackDlg, &FeedbackDlg::Build},
      {DialogType::RenameDlg, &RenameDlg::Build},
  };
  return builders;
}

}  // namespace

// Ties each dialog type's resource path to a builder; nothing is built yet. It must run before the
// dialogs or the manager are created from their paths.
void DialogPrefabs::Register() {
  for (DialogType type : kAllDialogTypes) {
    // None stands for no dialog and has no template.
    if (type == DialogType::None) continue;
    const auto own = OwnBuilders().find(type);
    if (own != OwnBuilders().end()) {
      engine::Prefabs::Register(DialogResourcePath(type), own->second);
    } else {
      // The type is captured by value, because the builder runs long after the loop has moved on.
      engine::Prefabs::Register(DialogResourcePath(type), [type](engine::Transform& parent) -> engine::GameObject& {
        return BuildEmpty<BaseDialog>(parent, type);
      });
    }
  }
  engine::Prefabs::Register(std::string(kManagerPath), &BuildManager);
  engine::Prefabs::Register(std::string(kOptionItemPath), &BuildOptionItem);
}

// Completes a dialog without a class of its own: the title is the object's name, and one button
// closes it.
void DialogPrefabs::FinishEmpty(DialogLook& look, BaseDialog& dialog) {
  look.title().SetText(look.root().name());
  engine::Handle<BaseDialog> handle(dialog);
  engine::Button& close = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(close), "Dialog_Close");
  close.onClick.AddListener([handle] {
    // The button takes the same route as the Escape message, so both ways of closing behave alike.
    if (BaseDialog* d = handle.get()) d->PressEsc(MessageDispatcherType::PressEsc, {});
  });
}

// The order in which the children are made is their stacking order: dialogs lowest, then the
// option back screen, the option menu and the mask. Moving one changes what covers what and which
// takes a touch.
engine::GameObject& DialogPrefabs::BuildManager(engine::Transform& parent) {
  engine::RectTransform& rootRect = MakeRect("DialogManagerTemp", parent);
  engine::GameObject& root = rootRect.gameObject();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
  canvas.SetSortingOrder(UIConfig::DialogSortingOrder);
  canvas.SetScaleFactor(UiShapes::CanvasScale());
  root.AddComponent<engine::GraphicRaycaster>();

  engine::RectTransform& dialogs = MakeRect("DlgParent", rootRect);
  Stretch(dialogs);

  engine::RectTransform& backScreen = MakeRect("OptionBackScreen", rootRect);
  Stretch(backScreen);
  // The image is invisible but gives the button an area that can be touched.
  backScreen.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());
  auto& backButton = backScreen.gameObject().AddComponent<engine::Button>();
  backButton.SetTransition(engine::Selectable::Transition::None);
  // Off until an option menu opens; left on, it would lie over the dialogs and take their touches.
  backScreen.gameObject().SetActive(false);

  engine::RectTransform& optionsRect = MakeRect("Options", rootRect);
  Stretch(optionsRect);
  auto& options = optionsRect.gameObject().AddComponent<OverlayOption>();
  engine::RectTransform& menu = MakeRect("Menu", optionsRect);
  menu.SetSizeDelta({460, 120});
  // The pivot is at the middle of the top edge, so the menu keeps its top in place and grows
  // downwards as rows are added.
  menu.SetPivot({0.5f, 1.0f});
  menu.gameObject().AddComponent<engine::Image>().SetColor({0.22f, 0.14f, 0.09f, 0.96f});
  auto& rows = menu.gameObject().AddComponent<engine::VerticalLayoutGroup>();
  rows.SetPadding({12, 12, 12, 12});
  rows.SetSpacing(8);
  rows.SetChildControlWidth(true);
  rows.SetChildControlHeight(true);
  rows.SetChildForceExpandWidth(true);
  // Rows keep their own height and do not share out spare space, so the menu's height follows from
  // its content.
  rows.SetChildForceExpandHeight(false);
  // Replaces the starting height of 120 with what the rows need. One row of 110 with padding gives
  // 12 + 110 + 12 = 134; two rows give 12 + 110 + 8 + 110 + 12 = 252.
  menu.gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  menu.gameObject().SetActive(false);
  options._rectTransform = &menu;
  // Must be the path that Register uses for BuildOptionItem, or the menu finds no template for its
  // rows.
  options._itemTemplate = std::string(kOptionItemPath);

  // Over everything, so that nothing under it takes a touch while it is up.
  engine::RectTransform& mask = MakeRect("DlgMask", rootRect);
  Stretch(mask);
  mask.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());

  auto& manager = root.AddComponent<DialogManagerTemp>();
  // The references are set after the component has been added, so nothing that runs during
  // AddComponent can rely on them.
  manager.DlgParent = &dialogs;
  manager.DlgMask = &mask.gameObject();
  manager._optionBackScreenButton = &backButton;
  manager._options = &options;
  return root;
}

engine::GameObject& DialogPrefabs::BuildOptionItem(engine::Transform& parent) {
  engine::RectTransform& rect = MakeRect("OptionItem", parent);
  // The width is the menu's 460 less the padding of 12 on either side.
  rect.SetSizeDelta({436, 110});
  rect.gameObject().AddComponent<engine::Image>().SetColor({0.36f, 0.24f, 0.15f, 1.0f});
  rect.gameObject().AddComponent<engine::Button>();
  // The layout group controls the row's height, so the 110 is given to it here as well; the size
  // set on the rect alone would not hold.
  rect.gameObject().AddComponent<FixedLayoutSize>().height = 110;
  engine::RectTransform& labelRect = MakeRect("Label", rect);
  Stretch(labelRect);
  auto& label = labelRect.gameObject().AddComponent<TextLabel>();
  label.SetFontSize(40);
  label.SetColor(DialogLook::kTitleText);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  // The label covers the whole row, so it must let touches through to the button.
  label.SetRaycastTarget(false);
  return rect.gameObject();
}

}  // namespace game
