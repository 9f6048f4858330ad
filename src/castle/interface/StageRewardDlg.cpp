// The stage reward dialog.
#include "castle/interface/StageRewardDlg.h"

#include <string>

#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/assets/AudioManager.h"
#include "core/hooks/ChapterEnd.h"
#include "core/types/DialogType.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/config/MathTool.h"
#include "core/text/TextLabel.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/input/Input.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/loop/Time.h"
#include "engine/loop/Waits.h"
#include "progression/RewardType.h"
#include "progression/StageManage.h"
#include "progression/TaskManager.h"
#include "tween/TransformTweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

constexpr int kSlots = 6;
constexpr float kSlotGap = 150.0f;
// Seconds in OpenBox: the opening sound comes 0.8 s after the gift is opened and the awards 0.3 s
// later, about 1.1 s in all.
constexpr float kOpenSound = 0.8f;
constexpr float kShowAwards = 0.3f;
constexpr float kGrowSeconds = 0.3f;
constexpr float kGrowScale = 1.4f;
constexpr float kMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kFlySeconds = 0.6f;
constexpr float kTextFade = 0.2f;
constexpr float kGiftPitch = 0.46f;
constexpr const char* kOpenEffect = "Effect/Eff/UI/eff_ui_Ani_lihe2";
constexpr const char* kBoxPicture = "Textures/UI/stage_box";
// The ribbon naming the finished chapter.
constexpr const char* kRibbonPicture = "Textures/HardChangeUI/taitou";

// A spot with nothing drawn on it; the dialog reads its position or hangs icons and effects under
// it.
engine::GameObject& Marker(engine::Transform& parent, const std::string& name, engine::Vector2 at) {
  return UiShapes::Place(name, parent, {10, 10}, at).gameObject();
}

engine::Color Opaque(engine::Color c) {
  c.a = 1.0f;
  return c;
}

constexpr engine::Color kRibbon{0.85f, 0.55f, 0.15f, 1.0f};

// A missing marker counts as the world origin, so a flight still has a defined target.
engine::Vector3 WorldOf(const engine::Handle<engine::GameObject>& go) {
  return go ? go->transform().position() : engine::Vector3{};
}

}  // namespace

void StageRewardDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::StageRewardDlg), &StageRewardDlg::Build);
}

engine::GameObject& StageRewardDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::StageRewardDlg);
  StageRewardDlg& dialog = look.AddDialog<StageRewardDlg>();
  DialogLook::Localize(look.title(), "StageRewardDlg_Title");
  engine::Transform& root = look.root().transform();
  // Looked up by name under the root; without a "Dim" child maskImage stays empty and its fade is
  // skipped.
  if (engine::Transform* dim = root.Find("Dim")) dialog.maskImage = dim->gameObject().GetComponent<engine::Image>();
  // A ribbon with the finished chapter, the gift over the row its awards land in, the hint.
  engine::Image& ribbon = look.AddIcon({420, 140});
  DialogLook::ShowPicture(ribbon, engine::Resources::LoadSprite(kRibbonPicture), kRibbon);
  dialog.chapterCompleteImage = &ribbon;
  auto& ribbonRect = static_cast<engine::RectTransform&>(ribbon.transform());
  dialog.chapterText_ = &UiShapes::Label(UiShapes::Place("Label", ribbonRect, {300, 70}, {0, 6}), 44,
                                         engine::Color::white());
  engine::RectTransform& gift = look.AddRow("Gift", 400);
  engine::RectTransform& box = UiShapes::Place("boxImage", gift, {260, 260}, {0, 80});
  DialogLook::ShowPicture(UiShapes::Fill(box, DialogLook::kSecondary), engine::Resources::LoadSprite(kBoxPicture),
                          DialogLook::kSecondary);
  box.gameObject().SetActive(false);
  dialog.boxImage = &box.gameObject();
  dialog.effectPosition = &Marker(gift, "effectPosition", {0, 80});
  dialog.startPosition = &Marker(gift, "startPosition", {0, 80});
  TextLabel& hint = look.AddText("", TextRole::Note);
  DialogLook::Localize(hint, "StageRewardDlg_Continue");
  dialog.continueText = &hint;
  for (int i = 0; i < kSlots; ++i) {
    // Six slots centred on zero: (0 - 2.5) * 150 = -375 for the first, 375 for the last. OpenBox
    // later recentres the ones it uses.
    const float x = (static_cast<float>(i) - (kSlots - 1) / 2.0f) * kSlotGap;
    engine::GameObject& slot = Marker(gift, "endPosition" + std::to_string(i), {x, -110});
    slot.SetActive(false);
    dialog.endPosition.emplace_back(&slot);
  }
  // Where the castle's life, coin and play button sit on the 1080 x 1920 screen.
  dialog.lifeMidPosition = &Marker(root, "lifeMidPosition", {-300, 500});
  dialog.lifeEndPosition = &Marker(root, "lifeEndPosition", {-390, 880});
  dialog.coinMidPosition = &Marker(root, "coinMidPosition", {0, 500});
  dialog.coinEndPosition = &Marker(root, "coinEndPosition", {-90, 880});
  dialog.itemMidPosition = &Marker(root, "itemMidPosition", {200, -400});
  dialog.itemEndPosition = &Marker(root, "itemEndPosition", {0, -790});
  return look.root();
}

void StageRewardDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void StageRewardDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  // The flags drive OnTap through one showing: animFinished lets a tap open the box, showBoxEffect
  // stops a second opening, rewardShowFinish lets a tap claim, isClick stops a second claim. Left
  // over from an earlier showing, they would block or skip steps.
  animFinished = showBoxEffect = rewardShowFinish = isClick = false;
  if (boxImage) boxImage->SetActive(false);
  if (maskImage) maskImage->SetColor({0, 0, 0, 0.5f});
  // Back from the last showing's fade, in their own colours.
  if (engine::Image* ribbon = chapterCompleteImage.get()) ribbon->SetColor(Opaque(ribbon->color()));
  if (engine::Text* hint = continueText.get()) hint->SetColor(Opaque(hint->color()));
  if (engine::Text* chapter = chapterText_.get()) {
    // Read before the claim, so this is still the finished stage; TakeAwards moves the record on
    // later.
    const std::string stage = std::to_string(UserDataManager::Instance().userData().stage);
    chapter->SetText(LanguageConfig::Format("StageRewardDlg_Chapter", {stage}));
  }
  // TakeAwards switched it off at the end of the last showing.
  if (effectPosition) effectPosition->SetActive(true);
  StartCoroutine(ShowBoxLater());
}

engine::Routine StageRewardDlg::ShowBoxLater() {
  co_await engine::WaitForSeconds{kBoxDelay};
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("gift_jump", true, kGiftPitch);
  // From here a tap can open the box; earlier taps cannot.
  animFinished = true;
  if (boxImage) boxImage->SetActive(true);
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->HideStageRewardImage();
}

void StageRewardDlg::Update() {
  if (isOpenning && engine::Input::GetMouseButtonUp(0)) OnTap();
}

void StageRewardDlg::OnTap() {
  if (ChapterEnd* chapter = ChapterEnd::Instance()) chapter->FinishStageStep();
  // Two taps take the player through: the first opens the box, the second claims. Taps while
  // OpenBox is still running match neither branch, since showBoxEffect is already set and
  // rewardShowFinish is not.
  if (animFinished && !showBoxEffect) {
    showBoxEffect = true;
    StartCoroutine(OpenBox());
  } else if (rewardShowFinish && !isClick) {
    // Set before the coroutines start, so a further tap cannot grant the awards twice.
    isClick = true;
    StartCoroutine(TakeAwards());
    StartCoroutine(CloseLater());
  }
}

engine::Routine StageRewardDlg::OpenBox() {
  co_await engine::NextFrame{};
  if (AudioManager* audio = AudioManager::Instance()) audio->StopAudioEffect("gift_jump", false);
  if (boxImage) boxImage->SetActive(false);
  if (effectPosition) {
    engine::GameObject& effect = engine::GameObject::Create(kOpenEffect, &effectPosition->transform());
    effect.transform().SetLocalPosition({0, 0, 0});
    effectObj = &effect;
  }
  co_await engine::WaitForSeconds{kOpenSound};
  PlayEffect("gift_open");
  co_await engine::WaitForSeconds{kShowAwards};
  const StageManage* stages = StageManage::Instance();
  // Has to be read while the record still holds the finished stage, before TakeAwards calls
  // DealStageTask.
  const std::string award =
      stages != nullptr ? stages->GetStageAward(UserDataManager::Instance().userData().stage) : std::string();
  std::vector<std::string> pieces = RewardInfo::Pieces(award);
  // Each piece takes the slot of the same index, so the list is cut to the slot count; otherwise
  // endPosition[i] would run past its end.
  if (pieces.size() > endPosition.size()) {
    engine::Debug::LogError("StageRewardDlg: the award \"" + award + "\" has more entries than the " +
                            std::to_string(endPosition.size()) + " slots; the rest are not shown");
    pieces.resize(endPosition.size());
  }
  // Slots used by an earlier, longer award would otherwise stay active.
  for (const auto& slot : endPosition) {
    if (slot) slot->SetActive(false);
  }
  // The used slots centred in their row.
  const float first = -(static_cast<float>(pieces.size()) - 1.0f) / 2.0f * kSlotGap;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    engine::GameObject* slot = endPosition[i].get();
    if (slot == nullptr) continue;
    slot->SetActive(true);
    const engine::Vector3 at = slot->transform().localPosition();
    slot->transform().SetLocalPosition({first + static_cast<float>(i) * kSlotGap, at.y, at.z});
  }
  co_await engine::NextFrame{};
  rewardItems.clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // An empty entry is passed over, yet i keeps counting, so the later icons still go to their
    // own slots.
    if (pieces[i].empty() || !startPosition) continue;
    engine::GameObject* go = engine::Prefabs::Instantiate(RewardItem::kPrefabPath, &startPosition->transform());
    if (go == nullptr) continue;
    auto* item = go->GetComponent<RewardItem>();
    // Enter fills rewardInfos, which GetRewards and FlyIcon read later; an icon that refuses its
    // entry is destroyed and stays out of rewardItems.
    if (item == nullptr || !item->Enter(pieces[i])) {
      engine::Object::Destroy(go);
      continue;
    }
    go->transform().SetLocalPosition({0, 0, 0});
    // The icon leaves startPosition at scale zero, is full grown after 0.3 s and reaches its slot
    // after 0.5 s.
    go->transform().SetLocalScale({0, 0, 0});
    tween::DOScale(go->transform(), kGrowScale, kGrowSeconds);
    tween::DOMove(go->transform(), WorldOf(endPosition[i]), kMoveSeconds);
    rewardItems.emplace_back(item);
  }
  // Set even when no icon was made, so a tap can still close the dialog.
  rewardShowFinish = true;
}

engine::Routine StageRewardDlg::TakeAwards() {
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->ShowAllBtn();
  // Granted at once: the stage moves on exactly once, whatever happens to the flights.
  GetRewards();
  if (TaskManager* tasks = TaskManager::Instance()) {
    tasks->DealStageTask();
  } else {
    engine::Debug::LogError("StageRewardDlg: no task model to start the next stage");
  }
  // One save after both steps, with no wait in between, so the awards and the new stage are
  // written together; a save between them would hold the awards with the old stage.
  UserDataManager::Instance().Save(true);
  co_await engine::NextFrame{};
  if (maskImage) tween::DOFade(*maskImage, 0.0f, kFadeSeconds);
  if (chapterCompleteImage) tween::DOFade(*chapterCompleteImage, 0.0f, kFadeSeconds);
  if (continueText) tween::DOFade(*continueText, 0.0f, kFadeSeconds);
  if (effectPosition) effectPosition->SetActive(false);
  PlayEffect("boosters_collect");
  for (const engine::Handle<RewardItem>& item : rewardItems) {
    if (item) StartCoroutine(FlyIcon(item));
  }
}

// The handle is taken by value, so the coroutine owns its copy when BtnCloseClicked clears
// rewardItems during the flight. The caller has tested it, and the lines before the first wait
// rely on that.
engine::Routine StageRewardDlg::FlyIcon(engine::Handle<RewardItem> item) {
  const auto type = static_cast<RewardType>(item->rewardInfos.rewardType);
  const bool life = type == RewardType::Life;
  const bool coin = type == RewardType::Coin;
  // Life and coin go to their counters at the top, any other kind to the play button; the middle
  // point bends the path.
  const engine::Vector3 mid = WorldOf(life ? lifeMidPosition : coin ? coinMidPosition : itemMidPosition);
  const engine::Vector3 end = WorldOf(life ? lifeEndPosition : coin ? coinEndPosition : itemEndPosition);
  const float scale = coin ? 0.6f : 1.1f;
  tween::DOScale(item->transform(), scale, kFlySeconds);
  if (item->detailText) tween::DOFade(*item->detailText, 0.0f, kTextFade);
  const engine::Vector3 from = item->transform().position();
  float t = 0.0f;
  // t / 0.6 runs from 0 towards 1 along the curve; at 0.3 s the place is 0.25 from + 0.5 mid +
  // 0.25 end. The handle is tested each frame, since the icon may be destroyed during a wait.
  while (item && t <= kFlySeconds) {
    item->transform().SetPosition(MathTool::QuadraticBezier(from, mid, end, t / kFlySeconds));
    t += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  if (!item) co_return;
  // Frame times rarely add up to exactly 0.6 s, so the icon is put on the target itself after the
  // loop.
  item->transform().SetPosition(end);
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  if (castle == nullptr) co_return;
  if (life) {
    castle->LifeImageScale();
  } else if (coin) {
    castle->GoldImageScale();
  } else {
    castle->EnterGameBtnScale();
  }
}

engine::Routine StageRewardDlg::CloseLater() {
  co_await engine::WaitForSeconds{kCloseAfterTake};
  BtnCloseClicked();
}

void StageRewardDlg::GetRewards() {
  // Goes by the icons, so it has to run before BtnCloseClicked empties rewardItems.
  for (const engine::Handle<RewardItem>& item : rewardItems) {
    if (item) GetReward(item->rewardInfos);
  }
}

void StageRewardDlg::GetReward(const RewardInfo& info) { RewardInfo::Grant(UserDataManager::Instance(), info); }

void StageRewardDlg::BtnCloseClicked() {
  if (effectObj) effectObj->SetActive(false);
  // The next showing starts with no icons, and a flight still under way finds its handle empty and
  // stops by itself.
  for (const engine::Handle<RewardItem>& item : rewardItems) {
    if (item) engine::Object::Destroy(&item->gameObject());
  }
  rewardItems.clear();
  Close(true);
}

void StageRewardDlg::Close(bool isAnim) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::StageRewardDlg, isAnim, true);
  }
}

}  // namespace game
