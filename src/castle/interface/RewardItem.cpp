// One award icon.
#include "castle/interface/RewardItem.h"

#include <cstdio>

#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/RectTransform.h"
#include "progression/RewardType.h"

namespace game {

namespace {

constexpr engine::Vector2 kLifeSize{73, 60};
constexpr engine::Vector2 kCoinSize{100, 90};
constexpr engine::Vector2 kOtherSize{80, 80};
constexpr int kCoinFontSize = 30;
constexpr int kFontSize = 28;
constexpr engine::Color kAmountColor{0.30f, 0.18f, 0.10f, 1.0f};

}  // namespace

void RewardItem::RegisterPrefab() { engine::Prefabs::Register(std::string(kPrefabPath), &RewardItem::Build); }

engine::GameObject& RewardItem::Build(engine::Transform& parent) {
  engine::RectTransform& root = UiShapes::Place("RewardItem", parent, {100, 120}, {0, 0});
  RewardItem& item = root.gameObject().AddComponent<RewardItem>();
  engine::RectTransform& icon = UiShapes::Place("Image", root, kOtherSize, {0, 15});
  item.image = &UiShapes::Fill(icon, engine::Color::white());
  // The badge hangs under the icon, not the root, so its offset is measured from the icon and it
  // follows the icon.
  engine::RectTransform& badge = UiShapes::Place("unlimitImage", icon, {36, 36}, {30, 25});
  UiShapes::Fill(badge, engine::Color{0.85f, 0.2f, 0.3f, 1.0f});
  badge.gameObject().SetActive(false);
  item.unlimitImage = &badge.gameObject();
  engine::RectTransform& text = UiShapes::Place("Text", root, {100, 36}, {0, -40});
  item.detailText = &UiShapes::Label(text, kFontSize, kAmountColor);
  return root.gameObject();
}

std::string RewardItem::UnlimitedText(int32_t minutes) {
  // From one hour on the minutes are padded to two digits: 125 gives 125 / 60 = 2 and 125 % 60 =
  // 5, so "2:05:00", and 60 gives "1:00:00". Below that there is no padding: 5 gives "5:00".
  if (minutes >= 60) {
    char minutePart[16];
    std::snprintf(minutePart, sizeof minutePart, "%02d", minutes % 60);
    return std::to_string(minutes / 60) + ":" + minutePart + ":00";
  }
  return std::to_string(minutes) + ":00";
}

bool RewardItem::Enter(std::string_view awardString) {
  // Cleared first, so a refused entry does not leave the award of an earlier call behind.
  rewardInfos = RewardInfo{};
  if (awardString.empty()) return false;
  const std::optional<RewardInfo> parsed = RewardInfo::Parse(awardString);
  if (!parsed) return false;
  rewardInfos = *parsed;
  const auto type = static_cast<RewardType>(parsed->rewardType);
  // rewardType doubles as the index into the eight pictures, so their order has to match
  // RewardType.
  const std::string& sprite = imageNameArray[static_cast<std::size_t>(parsed->rewardType)];
  // Null when there is no image, so a non-null iconRect below also means that image can be
  // dereferenced.
  auto* iconRect = image ? dynamic_cast<engine::RectTransform*>(&image->transform()) : nullptr;
  if (image) image->SetSprite(engine::Resources::LoadSprite("Textures/" + sprite));
  if (type == RewardType::Life) {
    if (detailText) detailText->SetText(UnlimitedText(parsed->rewardNum));
    if (unlimitImage) unlimitImage->SetActive(true);
    if (iconRect != nullptr) iconRect->SetSizeDelta(kLifeSize);
    return true;
  }
  // Other kinds hide the badge, which an earlier Life entry may have switched on.
  if (unlimitImage) unlimitImage->SetActive(false);
  if (type == RewardType::Coin) {
    if (detailText) {
      detailText->SetText(std::to_string(parsed->rewardNum));
      detailText->SetFontSize(kCoinFontSize);
    }
    if (iconRect != nullptr) iconRect->SetSizeDelta(kCoinSize);
    return true;
  }
  if (detailText) detailText->SetText("x" + std::to_string(parsed->rewardNum));
  // The native size is that of the sprite set above, so the picture has to be set first; when no
  // size is known the icon falls back to 80 x 80.
  if (iconRect != nullptr) iconRect->SetSizeDelta(image->nativeSize().value_or(kOtherSize));
  return true;
}

}  // namespace game
