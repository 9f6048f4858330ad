// The characters tab's pieces, in code.
#include "roles/RolePanelTemplates.h"

#include <array>
#include <string>

#include "core/log/DebugUtils.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "dialogs/DialogLook.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "roles/RoleDetailPanelManager.h"
#include "roles/RoleDetailSonPanel.h"
#include "roles/RolePanelManager.h"
#include "roles/RoleSonPanel.h"

namespace game {

namespace {

// Builds the interface of the characters tab in code and connects its buttons. Register puts the
// entry and card builders under their prefab paths and offers one shared object as the dialog's
// page provider. BuildPages then lays out the list and card pages and attaches their managers,
// which get their grid and arrows from here. EnterDetail comes later, as it needs both the card
// page's manager and a list that knows the row. Button callbacks hold handles that are checked at
// each tap.
constexpr engine::Vector2 kEntrySize{240, 320};
constexpr engine::Vector2 kEntrySpacing{24, 30};
// Three entries and two gaps take 3 * 240 + 2 * 24 = 768 across, so the page has to be at least
// that wide.
constexpr int kEntryColumns = 3;
constexpr engine::Vector2 kCardSize{620, 1100};
constexpr float kArrowX = 350.0f;
// Also the height of the head picture in BuildCard, so a change here moves the arrows and the
// picture together.
constexpr float kArrowY = 360.0f;
constexpr engine::Color kEntry{0.96f, 0.88f, 0.72f, 1.0f};
constexpr engine::Color kTag{0.93f, 0.80f, 0.55f, 1.0f};
constexpr engine::Color kDescription{1.0f, 0.98f, 0.93f, 1.0f};
constexpr engine::Color kUnderline{0.75f, 0.55f, 0.30f, 1.0f};
constexpr engine::Color kGreyed{0.55f, 0.52f, 0.50f, 0.55f};
// Only the start of the path: Arrow adds the side, so "left" loads Textures/UI/role_arrow_left.
constexpr const char* kArrowPicture = "Textures/UI/role_arrow_";

TextLabel& Localized(engine::RectTransform& rect, int fontSize, TextWrap wrap = TextWrap::Overflow) {
  TextLabel& label = UiShapes::Label(rect, fontSize, DialogLook::kBodyText, wrap);
  DialogLook::Localize(label, "");
  return label;
}

// The fill is what receives the tap, so it must be a raycast target and sit on the same object as
// the Button. Without a picture the button is a plain area of the colour.
engine::Button& MakeButton(engine::RectTransform& rect, engine::Color colour,
                           std::optional<engine::SpriteRef> picture = std::nullopt) {
  UiShapes::Fill(rect, colour, std::move(picture)).SetRaycastTarget(true);
  return rect.gameObject().AddComponent<engine::Button>();
}

// An arrow of the card page, or its greyed form, pointing to `side` ("left" or "right").
engine::GameObject& Arrow(engine::RectTransform& page, const std::string& name, const std::string& side, float x,
                          bool greyed) {
  engine::RectTransform& rect = UiShapes::Place(name, page, {100, 100}, {x, kArrowY});
  const auto picture = engine::Resources::LoadSprite(kArrowPicture + side);
  // The greyed form gets no Button, so it cannot be tapped and GetComponent<Button> finds none on
  // it.
  if (greyed) {
    UiShapes::Fill(rect, kGreyed, picture);
  } else {
    MakeButton(rect, engine::Color::white(), picture);
  }
  return rect.gameObject();
}

// Pivot at the top: the rectangle grows downwards from `y`.
engine::RectTransform& TopPlace(const std::string& name, engine::Transform& parent, engine::Vector2 size, float y) {
  engine::RectTransform& rect = UiShapes::Place(name, parent, size, {0, y});
  // The position is written again after the pivot, so that y ends as the top edge: detailInfo, at
  // 0 and 23 high, reaches down to -23.
  rect.SetPivot({0.5f, 1.0f});
  rect.SetAnchoredPosition({0, y});
  return rect;
}

}  // namespace

void RolePanelTemplates::Register() {
  engine::Prefabs::Register(std::string(RoleSonPanel::kPrefabPath), &RolePanelTemplates::BuildEntry);
  engine::Prefabs::Register(std::string(RoleDetailSonPanel::kPrefabPath), &RolePanelTemplates::BuildCard);
  // A local static lives until the program ends, so the pointer the provider returns stays valid,
  // and the lambda can use it without a capture.
  static RolePanelTemplates pages;
  RolePages::SetProvider([]() -> RolePages* { return &pages; });
}

engine::GameObject& RolePanelTemplates::BuildEntry(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Place("RoleSonPanel", parent, kEntrySize, {0, 0});
  RoleSonPanel& entry = root.gameObject().AddComponent<RoleSonPanel>();
  entry.roleBtn = &MakeButton(root, kEntry);
  // Measured from the centre of the 320-high entry, the picture spans -55 to 145 and the name
  // below it -145 to -75, which leaves 20 between them.
  entry.roleImage = &UiShapes::Fill(UiShapes::Place("roleImage", root, {200, 200}, {0, 45}), engine::Color::white());
  entry.roleNameText = &Localized(UiShapes::Place("roleNameText", root, {228, 70}, {0, -110}), 38);
  engine::RectTransform& hint = UiShapes::Place("lockText", root, {228, 50}, {0, 150});
  entry.lockText = &Localized(hint, 28);
  hint.gameObject().SetActive(false);
  const engine::Handle<RoleSonPanel> handle(entry);
  entry.roleBtn->onClick.AddListener([handle] {
    if (handle) handle->RoleBtnClick();
  });
  return root.gameObject();
}

engine::GameObject& RolePanelTemplates::BuildCard(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Place("roleDetailSonPanel", parent, kCardSize, {0, 0});
  RoleDetailSonPanel& card = root.gameObject().AddComponent<RoleDetailSonPanel>();
  engine::RectTransform& head = UiShapes::Place("roleImage", root, {300, 300}, {0, kArrowY});
  card.roleImage = &UiShapes::Fill(head, engine::Color::white());
  card.roleNameText = &Localized(UiShapes::Place("roleNameText", root, {600, 80}, {0, 170}), 52);
  card.roleNameText->SetFontStyle(engine::FontStyle::Bold);
  // The first tag reads first, at the right.
  const std::array<engine::Handle<TextLabel>*, 3> tags = {&card.tagText1, &card.tagText2, &card.tagText3};
  // The array holds the addresses of the card's own fields, so the assignment below fills the card
  // itself. The array and this bound have to change together.
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    // The centres fall at 205, 0 and -205; pills 190 wide leave gaps of 15 and end at 300 on
    // either side, inside the card's half width of 310.
    engine::RectTransform& pill = UiShapes::Place("tag" + n, root, {190, 64}, {205.0f - 205.0f * i, 75});
    UiShapes::Fill(pill, kTag);
    *tags[static_cast<std::size_t>(i)] = &Localized(UiShapes::Place("tagText" + n, pill, {180, 60}, {0, 0}), 32);
  }
  // The origin for the whole description: its children take their y from here, the text's top at 0
  // and the background's top half a margin higher.
  engine::RectTransform& detail = UiShapes::Place("detail", root, {600, 10}, {0, -10});
  // Made before the text, which has to be drawn over it.
  engine::RectTransform& background = TopPlace("detailBg", detail, {600, 73}, RoleDetailSonPanel::kBackgroundMargin / 2);
  card.detailBg = &UiShapes::Fill(background, kDescription);
  card.detailInfo = &Localized(TopPlace("detailInfo", detail, {540, 23}, 0), 36, TextWrap::Wrap);
  engine::RectTransform& underline = UiShapes::Place("detailUnderLineImage", detail, {540, 6}, {0, -53});
  card.detailUnderLineImage = &UiShapes::Fill(underline, kUnderline);
  engine::RectTransform& back = UiShapes::Place("returnBtn", root, {320, 110}, {0, -480});
  engine::Button& button = MakeButton(back, DialogLook::kSecondary);
  engine::RectTransform& label = UiShapes::Place("Text", back, {300, 100}, {0, 0});
  DialogLook::Localize(UiShapes::Label(label, 40, DialogLook::kButtonText), "RoleDetail_Return");
  const engine::Handle<RoleDetailSonPanel> handle(card);
  button.onClick.AddListener([handle] {
    if (handle) handle->ReturnBtnClick();
  });
  return root.gameObject();
}

void RolePanelTemplates::BuildPages(engine::GameObject& listPage, engine::GameObject& cardPage) {
  // Both pages must have a RectTransform as their transform: this cast and the one for the card
  // page are unchecked.
  auto& list = static_cast<engine::RectTransform&>(listPage.transform());
  engine::RectTransform& scroll = UiShapes::Rect("ScrollView", list);
  UiShapes::Stretch(scroll);
  auto& scrollRect = scroll.gameObject().AddComponent<engine::ScrollRect>();
  scrollRect.SetHorizontal(false);
  scrollRect.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::RectTransform& viewport = UiShapes::Rect("Viewport", scroll);
  UiShapes::Stretch(viewport);
  // An invisible surface that takes the touch, so a drag starting in the gaps between entries
  // scrolls too.
  UiShapes::Fill(viewport, engine::Color::clear()).SetRaycastTarget(true);
  engine::RectTransform& content = UiShapes::Rect("grid", viewport);
  // Stretched across the top edge, the grid takes the viewport's width, and its top pivot makes it
  // grow downwards. Its height is 0 here until RolePanelManager::MakeEntries sets it from the
  // entries.
  content.SetAnchors({0, 1}, {1, 1});
  content.SetPivot({0.5f, 1});
  content.SetOffsetMin({0, 0});
  content.SetOffsetMax({0, 0});
  auto& grid = content.gameObject().AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kEntrySize);
  grid.SetSpacing(kEntrySpacing);
  grid.SetPadding({0, 0, 20, 20});
  // Table order from the left, as the card's arrows lead: the right one to the next row.
  grid.SetStartCorner(engine::GridLayoutGroup::Corner::UpperLeft);
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(kEntryColumns);
  grid.SetChildAlignment(engine::TextAnchor::UpperCenter);
  scrollRect.SetViewport(&viewport);
  scrollRect.SetContent(&content);
  RolePanelManager& manager = listPage.AddComponent<RolePanelManager>();
  // Set only after the component exists; MakeEntries does nothing while the grid is unset, and
  // OnEnable tries again while the list is empty.
  manager.grid = &content;

  auto& card = static_cast<engine::RectTransform&>(cardPage.transform());
  RoleDetailPanelManager& detail = cardPage.AddComponent<RoleDetailPanelManager>();
  // Each greyed arrow takes exactly the spot of its tappable one. Neither is hidden here.
  detail.rightArrow = &Arrow(card, "rightArrow", "right", kArrowX, false);
  detail.rightDisableArrow = &Arrow(card, "rightDisableArrow", "right", kArrowX, true);
  detail.leftArrow = &Arrow(card, "leftArrow", "left", -kArrowX, false);
  detail.leftDisableArrow = &Arrow(card, "leftDisableArrow", "left", -kArrowX, true);
  const engine::Handle<RoleDetailPanelManager> handle(detail);
  // The Button can be used unchecked because Arrow adds one whenever greyed is false.
  detail.rightArrow->GetComponent<engine::Button>()->onClick.AddListener([handle] {
    if (handle) handle->NextBtnClick();
  });
  detail.leftArrow->GetComponent<engine::Button>()->onClick.AddListener([handle] {
    if (handle) handle->LastBtnClick();
  });
}

void RolePanelTemplates::EnterDetail(engine::GameObject& cardPage, int32_t roleID) {
  RoleDetailPanelManager* detail = cardPage.GetComponent<RoleDetailPanelManager>();
  const RolePanelManager* list = RolePanelManager::Instance();
  // The row must be the list's own object and not a copy, or the lookups of its neighbours by
  // address would not find it.
  const RoleConfigData* row = list != nullptr ? list->RowOf(roleID) : nullptr;
  if (detail == nullptr || row == nullptr) {
    DebugUtils::LogError(DebugType::UI, "RolePanelTemplates: no character " + std::to_string(roleID) +
                                              " in the characters list; no card shown");
    return;
  }
  detail->Enter(*row);
}

}  // namespace game
