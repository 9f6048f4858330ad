// The variant choice panel.
#include "castle/items/SelectItemUIManager.h"

#include <string>

#include "castle/items/BuildManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "castle/scene/CastleStory.h"
#include "castle/items/ItemAnim.h"
#include "core/hooks/StoryState.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/record/UserDataManager.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "engine/ui/Button.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levelui/TutorialManager.h"
#include "chapter/ChapterFormat.h"

namespace game {

namespace {

// Runs the choice from the opening of the panel to its end. Build makes the hidden panel and wires
// its buttons, Show binds it to an item, and each tap goes through ImageClick, which previews the
// look and keeps its number in selectedIndex. ConfirmBtnClick copies that number into the item's
// selectImage, while CancelBtnClick shows the recorded look again. Both endings hide the panel and
// finish a tutorial that is showing.
constexpr engine::Color kPanel{0.22f, 0.14f, 0.09f, 0.9f};
constexpr engine::Color kHighlight{1.0f, 0.85f, 0.3f, 1.0f};
constexpr engine::Color kIconBack{0.95f, 0.92f, 0.85f, 1.0f};
// The confirm and cancel buttons: a tick on green, a cross on red.
constexpr const char* kConfirmPicture = "Textures/UI/tick";
constexpr const char* kCancelPicture = "Textures/UI/cross";

// Puts the image on rect's own object, where Build later fetches it for the icon slots, and
// returns the button so that the caller can attach its listener. Without a picture the button is a
// plain coloured area.
engine::Button& PanelButton(engine::RectTransform& rect, engine::Color color, const char* picture = nullptr) {
  auto& image = rect.gameObject().AddComponent<engine::Image>();
  image.SetColor(color);
  if (picture != nullptr) {
    image.SetSprite(engine::Resources::LoadSprite(picture));
    image.SetPreserveAspect(true);
  }
  return rect.gameObject().AddComponent<engine::Button>();
}

void FinishShowingTutorial() {
  if (!GlobalVariables::ShowingTutorial) return;
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->FinishTutorial();
}

}  // namespace

void SelectItemUIManager::HideLabels() {
  for (const auto& label : textArray) {
    if (engine::Text* text = label.get()) {
      if (engine::Transform* holder = text->transform().parent()) holder->gameObject().SetActive(false);
    }
  }
}

// An index of -1 equals no slot number, so it switches every highlight off.
void SelectItemUIManager::Highlight(int index) {
  for (std::size_t i = 0; i < bgImageArray.size(); ++i) {
    if (engine::Image* bg = bgImageArray[i].get()) bg->gameObject().SetActive(static_cast<int>(i) == index);
  }
}

// Opens on the item's current look: selectImage if there is one, else tempSelectIndex. With
// selectImage -1 and tempSelectIndex 2, ImageClick(2) previews the third look; with both at -1 no
// look is previewed and no slot is lit. selectItem has to be set before that call, because
// ImageClick works on it.
void SelectItemUIManager::Show(ItemAnim& item) {
  gameObject().SetActive(true);
  selectItem = &item;
  selectedSprite = item.selectImage;
  for (std::size_t k = 0; k < imageArray.size() && k < 3; ++k) {
    engine::Image* icon = imageArray[k].get();
    if (icon != nullptr && k < item.iconImageArray.size()) icon->SetSprite(item.iconImageArray[k]);
  }
  HideLabels();
  Highlight(item.selectImage);
  int index = selectedSprite;
  if (index == -1) index = item.tempSelectIndex;
  if (index == -1) return;
  ImageClick(index);
}

// Nothing is recorded here: the number waits in selectedIndex until the confirm button copies it
// into the item.
void SelectItemUIManager::ImageClick(int index) {
  selectedIndex = index;
  if (ItemAnim* item = selectItem.get()) item->SelectShowImage(index, false);
  HideLabels();
  Highlight(index);
}

void SelectItemUIManager::ConfirmBtnClick() {
  ItemAnim* item = selectItem.get();
  if (item != nullptr) {
    // Set before the record is written, since AddUnlockItemInfo below is given item->selectImage.
    item->selectImage = selectedIndex;
    selectedSprite = selectedIndex;
    GlobalVariables::UnderChangeItemControl = false;
    item->ShowImage(selectedSprite);
    UserDataManager& records = UserDataManager::Instance();
    // A built item is restyled here; a story records the first choice of what it builds.
    if (records.GetItemUnlockInfo(item->roomID, item->itemID) != -1) {
      records.AddUnlockItemInfo(item->roomID, item->itemID, item->selectImage);
      records.Save(true);
    }
  }
  // The steps from here on do not need the item, so the build is told and the panel closes even if
  // the item has gone in the meantime.
  if (BuildManager* build = BuildManager::Instance()) build->SelectFinish();
  gameObject().SetActive(false);
  if (StoryState::PlotFinished()) {
    if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->ShowAllBtn();
  }
  FinishShowingTutorial();
}

// Both ids are lowered by one for the lookup: room 2, item 5 is asked for as (1, 4). A label
// beyond the end of the key list is emptied, so with two keys the third label keeps no name from
// an earlier item.
void SelectItemUIManager::ShowAllText() {
  const ItemAnim* item = selectItem.get();
  if (item == nullptr) return;
  const std::vector<std::string> keys =
      ChapterFormat::Split(CastleStory::ItemNames(item->roomID - 1, item->itemID - 1), ';');
  for (std::size_t k = 0; k < textArray.size(); ++k) {
    engine::Text* label = textArray[k].get();
    if (label != nullptr) label->SetText(k < keys.size() ? LanguageConfig::GetString(keys[k]) : std::string());
  }
}

// The look comes from the saved record and not from selectedIndex, which drops the preview. An
// item that is not built yet has the record -1, and ShowImage is given that.
void SelectItemUIManager::CancelBtnClick() {
  if (ItemAnim* item = selectItem.get()) {
    item->ShowImage(UserDataManager::Instance().GetItemUnlockInfo(item->roomID, item->itemID));
  }
  gameObject().SetActive(false);
  GlobalVariables::UnderChangeItemControl = false;
  CastleStory::CancelStory();
  FinishShowingTutorial();
  if (CastleSceneUIManager* display = CastleSceneUIManager::Instance()) display->SelectItemCancelBtnClick();
}

}  // namespace game

namespace game {

SelectItemUIManager& SelectItemUIManager::Build(engine::Transform& displayRoot) {
  engine::RectTransform& panel = UiShapes::Place("SelectItemUI", displayRoot, {1040, 420}, {0, 240}, {0.5f, 0.0f});
  panel.gameObject().SetActive(false);
  UiShapes::Fill(panel, kPanel);
  auto& manager = panel.gameObject().AddComponent<SelectItemUIManager>();
  // The listeners hold this handle and not a reference, so a click that comes after the manager
  // has gone does nothing.
  engine::Handle<SelectItemUIManager> self(&manager);
  // Each pass adds one entry to each of the three arrays, so index k means the same slot in all of
  // them; Highlight and ImageClick depend on that.
  for (int k = 0; k < 3; ++k) {
    // The slots sit at x = -300, -60 and 180, which leaves the right side to the confirm and
    // cancel buttons at 420.
    const float x = -300.0f + 240.0f * static_cast<float>(k);
    // Made before the slot so that the slot is drawn over it: 230 against 200 leaves a rim of 15
    // units on each side.
    engine::RectTransform& highlight = UiShapes::Place("Highlight" + std::to_string(k), panel, {230, 230}, {x, 40});
    manager.bgImageArray.emplace_back(&UiShapes::Fill(highlight, kHighlight));
    highlight.gameObject().SetActive(false);
    engine::RectTransform& slot = UiShapes::Place("Image" + std::to_string(k), panel, {200, 200}, {x, 40});
    engine::Button& pick = PanelButton(slot, kIconBack);
    manager.imageArray.emplace_back(slot.gameObject().GetComponent<engine::Image>());
    pick.onClick.AddListener([self, k] {
      if (SelectItemUIManager* m = self.get()) m->ImageClick(k);
    });
    engine::RectTransform& holder = UiShapes::Place("TextHolder" + std::to_string(k), panel, {220, 60}, {x, -110});
    // Each label sits in its own holder, which is what shows and hides.
    engine::RectTransform& name = UiShapes::Rect("Text", holder);
    UiShapes::Stretch(name);
    engine::Text& label = UiShapes::Label(name, 34, engine::Color::white());
    manager.textArray.emplace_back(&label);
    holder.gameObject().SetActive(false);
  }
  engine::RectTransform& confirm = UiShapes::Place("ConfirmBtn", panel, {150, 150}, {420, 70});
  PanelButton(confirm, engine::Color::white(), kConfirmPicture).onClick.AddListener([self] {
    if (SelectItemUIManager* m = self.get()) m->ConfirmBtnClick();
  });
  engine::RectTransform& cancel = UiShapes::Place("CancelBtn", panel, {120, 120}, {420, -110});
  PanelButton(cancel, engine::Color::white(), kCancelPicture).onClick.AddListener([self] {
    if (SelectItemUIManager* m = self.get()) m->CancelBtnClick();
  });
  return manager;
}

}  // namespace game
