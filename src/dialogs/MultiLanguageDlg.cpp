// The language choice dialog.
#include "dialogs/MultiLanguageDlg.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/hooks/CastleScreen.h"
#include "core/log/DebugUtils.h"
#include "core/text/LanguageConfig.h"
#include "core/hooks/RoleView.h"
#include "core/text/TextLabel.h"
#include "core/text/TextUtility.h"
#include "core/ui/UiRects.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

using engine::SystemLanguage;

// Lets the player pick the game's language from a scrolling two-column grid of toggles. Build
// makes the empty list and registers the toggle template, which MakeToggles later instantiates
// once per shipped language on the first Show. The toggles share one ToggleGroup, so turning one
// on turns the previous one off, and the listener of the new one switches the language. The
// LanguageToggle map keeps them for later shows, which only scroll to the one that is on.
constexpr float kListHeight = 900.0f;
// Used for the template and the grid cell alike. Six rows take 6 * 130 + 5 * 24 = 900, exactly
// kListHeight, so up to twelve languages fit without scrolling.
constexpr engine::Vector2 kToggleSize{360.0f, 130.0f};

// Ties a language to the name of its toggle object and the text on its label.
// SystemLanguage::Unknown stands for Persian in this table.
struct LanguageRow {
  SystemLanguage language;
  const char* objectName;
  const char* label;
};

// Each language under its own name.
constexpr LanguageRow kRows[] = {
    {SystemLanguage::Unknown, "Persian", "فارسی"},
    {SystemLanguage::English, "English", "English"},
    {SystemLanguage::French, "Français", "Français"},
    {SystemLanguage::Spanish, "Español", "Español"},
    {SystemLanguage::German, "Deutsch", "Deutsch"},
    {SystemLanguage::Portuguese, "Português", "Português"},
    {SystemLanguage::Japanese, "日本語", "日本語"},
    {SystemLanguage::Korean, "한국어", "한국어"},
    {SystemLanguage::Russian, "Pусский", "Pусский"},
    {SystemLanguage::Italian, "Italiano", "Italiano"},
    {SystemLanguage::Chinese, "中文", "中文"},
};

// Returns null for a language without a row; MakeToggles then keeps the engine's name for the
// object and leaves the label untouched.
const LanguageRow* RowOf(SystemLanguage language) {
  for (const LanguageRow& row : kRows) {
    if (row.language == language) return &row;
  }
  return nullptr;
}

}  // namespace

engine::GameObject& MultiLanguageDlg::BuildToggle(engine::Transform& parent) {
  engine::RectTransform& rect = MakeRect("LanguageToggle", parent);
  rect.SetSizeDelta(kToggleSize);
  auto& toggle = rect.gameObject().AddComponent<engine::Toggle>();

  // Must stay the first child, and the flag must stay under it: MakeToggles looks for "Flag" below
  // child 0.
  engine::RectTransform& background = MakeRect("Background", rect);
  Stretch(background);
  auto& plate = background.gameObject().AddComponent<engine::Image>();
  plate.SetColor(DialogLook::kTitleBar * 0.25f);
  toggle.SetTargetGraphic(&plate);
  engine::RectTransform& flag = MakeRect("Flag", background);
  flag.SetAnchors({0, 0.5f}, {0, 0.5f});
  flag.SetSizeDelta({110, 76});
  flag.SetAnchoredPosition({75, 0});
  // Flag, checkmark and label take no pointer hits, which leaves the plate as the graphic that
  // receives them.
  flag.gameObject().AddComponent<engine::Image>().SetRaycastTarget(false);
  engine::RectTransform& check = MakeRect("Checkmark", background);
  Stretch(check);
  auto& mark = check.gameObject().AddComponent<engine::Image>();
  mark.SetColor(DialogLook::kPrimary * 0.45f);
  mark.SetRaycastTarget(false);
  toggle.SetGraphic(&mark);

  engine::RectTransform& labelRect = MakeRect("Label", rect);
  Stretch(labelRect);
  // Keeps the text clear of the flag, which is 110 wide around x = 75 and so ends at 130.
  labelRect.SetOffsetMin({140, 0});
  // A plain label: it draws what it is given, so the Persian name is shaped once, in every
  // language.
  auto& label = labelRect.gameObject().AddComponent<engine::Text>();
  label.SetFontSize(44);
  label.SetColor(DialogLook::kBodyText);
  label.SetAlignment(engine::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return rect.gameObject();
}

engine::GameObject& MultiLanguageDlg::Build(engine::Transform& parent) {
  // Registered here so that the template is known before the first Show asks for it by path.
  engine::Prefabs::Register(std::string(kTogglePath), &BuildToggle);
  DialogLook look(parent, DialogType::MultiLanguageDlg);
  MultiLanguageDlg& dialog = look.AddDialog<MultiLanguageDlg>();
  DialogLook::Localize(look.title(), "MultiLanguageDlg_Title");

  engine::RectTransform& scroll = MakeRect("ScrollView", look.content());
  scroll.gameObject().AddComponent<FixedLayoutSize>().height = kListHeight;
  auto& scrollRect = scroll.gameObject().AddComponent<engine::ScrollRect>();
  scrollRect.SetHorizontal(false);
  scrollRect.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::RectTransform& viewport = MakeRect("Viewport", scroll);
  Stretch(viewport);
  // Invisible, but still a target for pointer hits, so the list can also be dragged by the gaps
  // between toggles.
  viewport.gameObject().AddComponent<engine::Image>().SetColor(engine::Color::clear());
  engine::RectTransform& content = MakeRect("Content", viewport);
  // Anchored along the top edge with the pivot at the top, so the content grows downwards as rows
  // are added.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetOffsetMin({0, 0});
  content.SetOffsetMax({0, 0});
  auto& grid = content.gameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kToggleSize);
  grid.SetSpacing({24, 24});
  // The first language sits at the top right, and the columns fill towards the left.
  grid.SetStartCorner(engine::GridLayoutGroup::Corner::UpperRight);
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(2);
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  // The height follows the number of rows, which gives the ScrollRect its scroll range.
  content.gameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  content.gameObject().AddComponent<engine::ToggleGroup>();
  scrollRect.SetViewport(&viewport);
  scrollRect.SetContent(&content);

  dialog.GridTransform = &content;
  dialog.viewPointTransform = &viewport;
  dialog.contentTransform = &content;
  dialog.scrollViewTransform = &scroll;

  // The listener outlives this function, so it holds a handle that it can test rather than a
  // reference to the dialog.
  const engine::Handle<MultiLanguageDlg> handle(dialog);
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->BtnCloseClicked();
  });
  return look.root();
}

void MultiLanguageDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

void MultiLanguageDlg::Show(const std::any& obj) {
  if (CastleScreen* castle = CastleScreen::Instance()) castle->HideAllBtn();
  if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
  // An empty map also means that an earlier attempt made no toggle, in which case the next show
  // tries again.
  if (LanguageToggle.empty()) MakeToggles();
  // The group leaves at most one toggle on, so this scrolls once at most.
  for (const auto& [language, toggle] : LanguageToggle) {
    if (toggle && toggle->isOn()) CenterToSelected(toggle->gameObject());
  }
  BaseDialog::Show(obj);
}

void MultiLanguageDlg::MakeToggles() {
  if (!GridTransform) return;
  // Only complete languages are offered: a column with gaps would show raw keys.
  const std::vector<SystemLanguage> languages = LanguageConfig::ShippedLanguages();
  LanguageNum = static_cast<int32_t>(languages.size());
  // The group sits on the same object as the grid; Build adds both to the content.
  tg = GridTransform->gameObject().GetComponent<engine::ToggleGroup>();
  for (const SystemLanguage language : languages) {
    engine::GameObject* go = engine::Prefabs::Instantiate(kTogglePath, GridTransform.get());
    if (go == nullptr) {
      DebugUtils::LogError(DebugType::UI, "MultiLanguageDlg: no language toggle template");
      return;
    }
    // A fallback name, replaced below when the language has a row.
    go->SetName(engine::SystemLanguageName(language));
    auto* toggle = go->GetComponent<engine::Toggle>();
    auto* label = go->GetComponentInChildren<engine::Text>(engine::Inactive::Include);
    if (const LanguageRow* row = RowOf(language)) {
      go->SetName(row->objectName);
      // The Persian name goes through TextUtility to be shaped for display; the other names are
      // set as they are.
      if (label != nullptr && language == SystemLanguage::Unknown) {
        TextUtility::SetTranslatedText(*TextLabel::Adapter(*label), row->label, true);
      } else if (label != nullptr) {
        label->SetText(row->label);
      }
    }
    if (toggle == nullptr) continue;
    LanguageToggle[language] = toggle;
    // Joined before any toggle is turned on, so that the group can keep the choice exclusive.
    toggle->SetGroup(tg.get());
    toggle->SetIsOn(false);
    if (go->transform().childCount() > 0) {
      if (engine::Transform* flag = go->transform().GetChild(0)->Find("Flag")) {
        if (auto* image = flag->gameObject().GetComponent<engine::Image>()) {
          // The picture is looked up by the engine's language name, not by the object name, so a
          // name such as "Français" never becomes part of the path.
          image->SetSprite(engine::Resources::LoadSprite("Textures/Elements2/" +
                                                         std::string(engine::SystemLanguageName(language))));
        }
      }
    }
  }
  // The current language is on before anyone listens, so opening the dialog changes nothing.
  for (const auto& [language, toggle] : LanguageToggle) {
    if (!toggle) continue;
    if (language == LanguageConfig::languageStr) toggle->SetIsOn(true);
    // A copy for the listener, because lambdas cannot capture a structured binding before C++20.
    const SystemLanguage chosen = language;
    toggle->onValueChanged.AddListener([chosen](bool isOn) {
      // One choice raises two events, off for the old toggle and on for the new one; only the
      // second may change the language.
      if (isOn) LanguageConfig::ChangeLangage(chosen);
    });
  }
}

void MultiLanguageDlg::CenterToSelected(const engine::GameObject& selected) {
  if (!contentTransform || !scrollViewTransform) return;
  engine::Vector3 position = contentTransform->localPosition();
  // Rows lie below the content's top, so their y is negative and fabs turns it into a distance. A
  // toggle at y = -700 in a list 900 high gives 700 - 450 = 250.
  position.y = std::fabs(selected.transform().localPosition().y) - scrollViewTransform->rect().height * 0.5f;
  contentTransform->SetLocalPosition(position);
}

// The characters are called back here and not in Close(bool), so both the close button and the
// back key come through this method.
void MultiLanguageDlg::BtnCloseClicked() {
  if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  Close(true);
}

void MultiLanguageDlg::PressEsc(MessageDispatcherType, const std::any&) { BtnCloseClicked(); }

void MultiLanguageDlg::Close(bool /*isAnim*/) {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::MultiLanguageDlg, true, true);
  }
}

void MultiLanguageDlg::ChangeLangage(MessageDispatcherType, const std::any&) {}

}  // namespace game
