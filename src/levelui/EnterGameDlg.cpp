// The level-start dialog and the retry screen.
#include "levelui/EnterGameDlg.h"

#include <optional>
#include <string>
#include <string_view>

#include "analytics/AnalyticsEvents.h"
#include "board/LevelLoader.h"
#include "board/LevelParseResult.h"
#include "core/hooks/RoleView.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/DropType.h"
#include "core/config/GameConfig.h"
#include "core/config/GeneralConfig.h"
#include "core/config/GeneralPopUpDlgData.h"
#include "core/app/GlobalVariables.h"
#include "core/text/LanguageConfig.h"
#include "core/text/LocalizationText.h"
#include "core/events/MessageDispatcher.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "core/text/TextLabel.h"
#include "core/app/Timer.h"
#include "core/ui/UIType.h"
#include "core/ui/ReadingOrder.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/FixedLayoutSize.h"
#include "engine/animation/Animation.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Waits.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/ComboBadge.h"
#include "levelui/TutorialManager.h"
#include "online/core/AsyncTask.h"
#include "online/services/NakamaTournamentHandler.h"
#include "progression/LifeManager.h"
#include "rules/GetHaveElementAndCellTool.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

namespace game {

namespace {

// Positions in the level's targetList, counted from 0. These two targets show a number counted
// from the board instead of the one in the list.
constexpr int kGrassTarget = 8;
// The first target slot's place beside the second, right of the middle (read right to left).
constexpr float kTargetSlotX = 150.0f;
constexpr int kCloudTarget = 11;
// Names for the analytics events, by booster slot. Slot order is shared with kBoosterPictures,
// OwnedCount, SetArmed and IsArmed: area bomb, colour bomb, double bee.
constexpr const char* kItemNames[] = {"TNT", "Crown", "Bee"};
constexpr const char* kLockTipClip = "LockTip";
constexpr const char* kBoosterPictures[] = {"AreaBomb", "ColorBomb", "DoubleBee"};

struct DifficultyArt {
  UIType title, bg, bg2, bg3, play;
};
// The difficulty's name on its ribbon, by the level's "hard".
constexpr std::string_view kDifficultyKeys[] = {"EnterGameDlg_Easy", "EnterGameDlg_Normal", "EnterGameDlg_Hard"};

// Indexed by the level's "hard", 0 to 2, in the same order as kDifficultyKeys. UpdateUISprite
// checks the range before it indexes either table.
constexpr DifficultyArt kArt[] = {
    {UIType::Easy_title, UIType::Easy_DlgBG, UIType::Easy_DlgBG2, UIType::Easy_DlgBG3, UIType::Easy_green},
    {UIType::Normal_title, UIType::Normal_DlgBG, UIType::Normal_DlgBG2, UIType::Normal_DlgBG3, UIType::Normal_green},
    {UIType::Hard_title, UIType::Hard_DlgBG, UIType::Hard_DlgBG2, UIType::Hard_DlgBG3, UIType::Hard_green},
};

// A type with no entry and an entry without a picture both come back as nullopt, and the caller
// then falls back to a colour.
std::optional<engine::SpriteRef> Picture(UIType type) {
  const auto found = GeneralConfig::UIPictures.find(type);
  return found != GeneralConfig::UIPictures.end() ? found->second : std::nullopt;
}

void SetPicture(const engine::Handle<engine::Image>& image, UIType type, engine::Color withoutFile) {
  if (engine::Image* target = image.get()) DialogLook::ShowPicture(*target, Picture(type), withoutFile);
}

// Serves handles to components, which reach their object through gameObject(). The overload below
// takes handles to the object itself and, being no template, wins for them.
template <class T>
void SetShown(const engine::Handle<T>& handle, bool shown) {
  if (T* target = handle.get()) target->gameObject().SetActive(shown);
}

void SetShown(const engine::Handle<engine::GameObject>& handle, bool shown) {
  if (engine::GameObject* target = handle.get()) target->SetActive(shown);
}

bool InTournament() { return GlobalVariables::CurrentGameMode == GameMode::Tournament; }

// any_cast does not convert between integer types, so both widths are tried. Any other content
// gives nullopt, which Show treats as neither a start nor a retry.
std::optional<int32_t> IntArgument(const std::any& obj) {
  if (const auto* v = std::any_cast<int32_t>(&obj)) return *v;
  if (const auto* v = std::any_cast<int64_t>(&obj)) return static_cast<int32_t>(*v);
  return std::nullopt;
}

// The switch of each booster slot as the level controller reads it.
bool IsArmed(int k) {
  switch (k) {
    case 0: return GameConfig::CreateOneAreaBoom;
    case 1: return GameConfig::CreateOneColorBoom;
    // The bee booster has no switch of its own: level 2 means armed and level 1, set by DisarmAll,
    // means not armed.
    default: return GameConfig::BeeLevel == 2;
  }
}

// The tip bubble of a locked slot: the tip label's parent.
engine::GameObject* TipBubble(const engine::Handle<LocalizationText>& tip) {
  const LocalizationText* label = tip.get();
  if (label == nullptr) return nullptr;
  engine::Transform* parent = label->transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}

// Both the clip and the shrink tween can be running on a bubble. Each is stopped before the bubble
// is shown or hidden anew, so neither goes on changing it.
void StopTip(engine::GameObject& bubble) {
  if (auto* animation = bubble.GetComponent<engine::Animation>()) animation->Stop();
  tween::TweenManager::KillTarget(&bubble.transform());
}

void ChangeToScene(SceneType type) {
  SceneTransManager* scenes = SceneTransManager::Instance();
  if (scenes == nullptr) {
    DebugUtils::LogError(DebugType::UI, "EnterGameDlg: no scene switcher to change to " + SceneTypeName(type));
    return;
  }
  scenes->ChangeSceneWithEffect(type);
}

// --- The template ---------------------------------------------------------------------------

using U = UiShapes;

constexpr engine::Color kPlate{0.98f, 0.90f, 0.74f, 1.0f};
constexpr engine::Color kSlot{0.89f, 0.78f, 0.58f, 1.0f};
constexpr engine::Color kBadge{0.20f, 0.55f, 0.20f, 1.0f};
constexpr engine::Color kBuy{0.93f, 0.62f, 0.16f, 1.0f};
constexpr engine::Color kLock{0.35f, 0.33f, 0.31f, 0.85f};
constexpr engine::Color kSelect{0.99f, 0.84f, 0.20f, 1.0f};
constexpr engine::Color kTip{0.22f, 0.14f, 0.09f, 0.95f};
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Vector2 kTargetSlot{260.0f, 250.0f};
constexpr engine::Vector2 kBoosterSlot{230.0f, 230.0f};

engine::RectTransform& Row(DialogLook& look, const std::string& name, float height) {
  engine::RectTransform& row = U::Rect(name, look.content());
  // The fixed height gives the row its place in the dialog's content, as its children are set by
  // position and not by the layout.
  row.gameObject().AddComponent<FixedLayoutSize>().height = height;
  return row;
}

// The recessed tile behind a target's picture, in a colour.
engine::Image& TargetPlate(engine::RectTransform& rect, engine::Color color) {
  engine::Image& plate = U::Fill(rect, color, engine::Resources::LoadSprite("Textures/UI/target_plate"));
  plate.SetType(engine::Image::Type::Sliced);
  return plate;
}

engine::Button& TapArea(engine::RectTransform& rect, engine::Color color) {
  // The fill is what receives the press; the button needs a raycast target on its object.
  U::Fill(rect, color).SetRaycastTarget(true);
  return rect.gameObject().AddComponent<engine::Button>();
}

}  // namespace

void EnterGameDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::EnterGameDlg), &Build);
}

// Builds the whole template once: title and ribbon, targets, three booster slots, combo badge,
// start and close buttons. Parts that depend on the level or the player get placeholders here, and
// Show fills them in.
engine::GameObject& EnterGameDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::EnterGameDlg);
  EnterGameDlg& dialog = look.AddDialog<EnterGameDlg>();
  const engine::Handle<EnterGameDlg> handle(dialog);
  dialog.titleText = &look.title();
  dialog.DlgBG = look.panel().gameObject().GetComponent<engine::Image>();

  dialog.Title = &look.AddIcon({420.0f, 120.0f});
  dialog.Title->gameObject().SetName("Title");
  auto& ribbonRect = static_cast<engine::RectTransform&>(dialog.Title->transform());
  TextLabel& difficulty = U::Label(U::Place("Difficulty", ribbonRect, {300.0f, 70.0f}, {0.0f, 8.0f}), 44, kWhite);
  dialog.difficultyText_ = &DialogLook::Localize(difficulty, std::string(kDifficultyKeys[0]));
  // A row of no height. The two sections are empty holders that Show switches between normal and
  // tournament play.
  engine::RectTransform& sections = Row(look, "Sections", 0.0f);
  dialog.normalSection = &U::Rect("normalSection", sections).gameObject();
  dialog.tournamentSection = &U::Rect("tournamentSection", sections).gameObject();

  engine::RectTransform& targets = Row(look, "Targets", kTargetSlot.y + 20.0f);
  dialog.DlgBG2 = &TargetPlate(U::Place("DlgBG2", targets, {640.0f, kTargetSlot.y + 20.0f}, {0, 0}), kPlate);
  // Makes one slot and stores its picture and count through the two handle references, so both
  // targets are built alike.
  const auto targetSlot = [&](const std::string& name, float x, engine::Handle<engine::Image>& image,
                              engine::Handle<engine::Text>& text) -> engine::GameObject& {
    engine::RectTransform& slot = U::Place(name, targets, kTargetSlot, {x, 0.0f});
    TargetPlate(U::Place("Plate", slot, {200.0f, 170.0f}, {0.0f, 30.0f}), kSlot);
    image = &U::Fill(U::Place("Image", slot, {150.0f, 150.0f}, {0.0f, 30.0f}), kWhite);
    TextLabel& count = U::Label(U::Place("Text", slot, {240.0f, 70.0f}, {0.0f, -90.0f}), 56, DialogLook::kBodyText);
    count.SetFontStyle(engine::FontStyle::Bold);
    text = &count;
    return slot.gameObject();
  };
  dialog.targetItem1 = &targetSlot("targetItem1", kTargetSlotX, dialog.firstTargetImage, dialog.firstTargetText);
  dialog.targetItem2 = &targetSlot("targetItem2", -kTargetSlotX, dialog.secondTargetImage, dialog.secondTargetText);

  engine::RectTransform& boosters = Row(look, "Boosters", kBoosterSlot.y + 130.0f);
  dialog.DlgBG3 = &U::Fill(U::Place("DlgBG3", boosters, {800.0f, kBoosterSlot.y + 40.0f}, {0, -45.0f}), kPlate);
  for (int k = 0; k < kBoosterCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Right to left, as the player reads.
    const float x = 260.0f - 260.0f * static_cast<float>(k);
    engine::RectTransform& slot = U::Place("Item" + std::to_string(k + 1), boosters, kBoosterSlot, {x, -45.0f});
    engine::RectTransform& effect = U::Place("Effect", slot, kBoosterSlot + engine::Vector2{24, 24}, {0, 0});
    U::Fill(effect, kSelect);
    dialog.effectArray[i] = &effect.gameObject();
    dialog.selectBgArray[i] = &U::Fill(U::Place("SelectBg", slot, kBoosterSlot, {0, 0}), kSelect * 0.8f);
    engine::Button& item = TapArea(U::Place("ItemBtn", slot, kBoosterSlot - engine::Vector2{16, 16}, {0, 0}), kSlot);
    item.onClick.AddListener([handle, k] {
      if (handle) handle->ItemBtnClick(k);
    });
    U::Fill(U::Place("Icon", item.transform(), {150.0f, 150.0f}, {0, 0}), kWhite,
            engine::Resources::LoadSprite(std::string("Textures/Elements2/") + kBoosterPictures[i]));
    dialog.selectImageArray[i] = &U::Fill(U::Place("Select", slot, {70.0f, 70.0f}, {-80.0f, 80.0f}), kBadge);
    U::Label(U::Place("Tick", dialog.selectImageArray[i]->transform(), {70, 70}, {0, 0}), 44, kWhite).SetText("✓");

    engine::RectTransform& badge = U::Place("NumBadge", slot, {90.0f, 90.0f}, {80.0f, -80.0f});
    dialog.itemNumImageArray[i] = &U::Fill(badge, kBadge);
    TextLabel& count = U::Label(U::Place("Num", badge, {90, 90}, {0, 0}), 46, kWhite);
    count.SetFontStyle(engine::FontStyle::Bold);
    dialog.itemNumTextArray[i] = &count;
    // Takes the very place of the count badge, so the plus mark covers a count of zero. ShowItem
    // turns it on when the stock is empty.
    engine::RectTransform& buy = U::Place("Buy", slot, {90.0f, 90.0f}, {80.0f, -80.0f});
    engine::Button& buyButton = TapArea(buy, kBuy);
    buyButton.onClick.AddListener([handle, k] {
      if (handle) handle->OpenPurchase(k);
    });
    dialog.itemBuyImageArray[i] = buy.gameObject().GetComponent<engine::Image>();
    U::Label(U::Place("Plus", buy, {90, 90}, {0, 0}), 60, kWhite).SetText("+");

    engine::RectTransform& free = U::Place("Free", slot, {200.0f, 60.0f}, {0.0f, -95.0f});
    U::Fill(free, kBadge);
    TextLabel& freeLabel = U::Label(U::Place("Label", free, {200, 60}, {0, 0}), 36, kWhite);
    DialogLook::Localize(freeLabel, "EnterGameDlg_Free");
    dialog.FreeArray[i] = &free.gameObject();

    // The lock image sits in a holder of its own, because ShowItem switches the image's parent.
    // Without the holder that would hide the entire slot.
    engine::RectTransform& lockHolder = U::Place("Lock", slot, kBoosterSlot, {0, 0});
    engine::RectTransform& lockRect = U::Place("LockImage", lockHolder, kBoosterSlot, {0, 0});
    engine::Button& lock = TapArea(lockRect, kLock);
    lock.onClick.AddListener([handle, k] {
      if (handle) handle->LockButtonClick(k);
    });
    dialog.itemUnlockImageArray[i] = lockRect.gameObject().GetComponent<engine::Image>();
    U::Label(U::Place("Level", lockRect, {200, 80}, {0, 0}), 48, kWhite)
        .SetText(std::to_string(GeneralConfig::ItemUnlockLevel[i]));

    // TipBubble finds this object as the direct parent of the tip text, so nothing may be put
    // between the two.
    engine::RectTransform& bubble = U::Place("LockTip", slot, {300.0f, 120.0f}, {0.0f, 190.0f});
    U::Fill(bubble, kTip);
    auto& tipAnimation = bubble.gameObject().AddComponent<engine::Animation>();
    // The clip is started by LockButtonClick, not by the bubble being switched on.
    tipAnimation.SetPlayAutomatically(false);
    tipAnimation.AddClip({kLockTipClip, 0.3f, engine::AnimationWrap::Once});
    tipAnimation.SetClip(tipAnimation.GetClip(kLockTipClip));
    TextLabel& tip = U::Label(U::Place("Text", bubble, {280, 110}, {0, 0}), 32, kWhite, TextWrap::Wrap);
    auto& tipText = DialogLook::Localize(tip, "EnterGameDlg_LockTip");
    dialog.lockTextArray[i] = &tipText;
    bubble.gameObject().SetActive(false);
  }

  engine::RectTransform& combo = U::Place("Combo_", look.panel(), {150.0f, 150.0f}, {-380.0f, 0.0f}, {0.5f, 1.0f});
  U::Fill(U::Place("Icon", combo, {150, 150}, {0, 0}), kWhite);
  combo.gameObject().SetActive(false);
  dialog.Combo_ = &combo.gameObject();

  engine::Button& start = look.AddButton("", ButtonStyle::Primary);
  start.gameObject().SetName("startGameBtn");
  dialog.startGameBtn = &start;
  dialog.playBtn = start.gameObject().GetComponent<engine::Image>();
  dialog.playText = &DialogLook::Localize(*DialogLook::LabelOf(start), "EnterGameDlg_Start");
  engine::RectTransform& pointer = U::Place("arrow", start.transform(), {90.0f, 90.0f}, {0.0f, 130.0f});
  U::Fill(pointer, kSelect);
  U::Label(U::Place("Mark", pointer, {90, 90}, {0, 0}), 60, DialogLook::kBodyText).SetText("▼");
  pointer.gameObject().SetActive(false);
  dialog.arrow = &pointer.gameObject();

  engine::Button& close = look.AddCloseButton();
  // Named apart from every other dialog's close button, for scripts.
  close.gameObject().SetName("EnterGameCloseBtn");
  close.onClick.AddListener([handle] {
    if (handle) handle->Close(true);
  });
  return look.root();
}

// The start button gets its listener here rather than in Build, while the other buttons are wired
// there. Adding it in both places would run StartBtnClick twice for a press.
void EnterGameDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
  if (engine::Button* start = startGameBtn.get()) {
    start->onClick.AddListener([self = engine::Handle<EnterGameDlg>(this)] {
      if (self) self->StartBtnClick();
    });
  }
  GeneralConfig::Load();
}

int32_t EnterGameDlg::GetActiveLevelIndex() const {
  // An override of 0 or less counts as not set, and the player's own progress is used, in a
  // tournament too.
  if (InTournament() && GlobalVariables::TournamentLevelOverride > 0) return GlobalVariables::TournamentLevelOverride;
  return UserDataManager::Instance().GetProgress();
}

// --- Showing ---

void EnterGameDlg::Show() {
  BaseDialog::Show();
  ShowItem();
}

// Three ways in. An empty argument opens the level start, normal or tournament; 1 or 2 opens the
// retry screen over a level; anything else just refreshes the pictures and the combo badge. The
// value 1 or 2 is kept in showType, which decides later how Close leaves.
void EnterGameDlg::Show(const std::any& obj) {
  UpdateUISprite();
  SetShown(Combo_, false);
  // A retry carries an argument, so it shows the normal section even while the game mode is
  // Tournament.
  const bool tournament = !obj.has_value() && InTournament();
  SetShown(tournamentSection, tournament);
  SetShown(normalSection, !tournament);
  UserData& record = UserDataManager::Instance().userData();

  if (!obj.has_value()) {
    retry = false;
    DisarmAll();
    if (RoleView* roles = RoleView::Instance()) roles->HideAllRoles();
    if (tournament) {
      SetShown(arrow, false);
      if (TextLabel* title = titleText.get()) title->SetText(LanguageConfig::GetString("EnterGameDlg_TournamentTitle"));
    } else {
      // The pointer at the start button is for early levels: level 5 shows it, level 6 does not,
      // and the tutorial must have passed step 5.
      SetShown(arrow, record.tutorialProgress > 5 && record.level < 6);
      ShowLevelTitle();
    }
    ShowLevel("EnterGameDlg_Start");
    // Slides the castle's buttons away.
    BaseDialog::Show(obj);
    if (engine::Button* start = startGameBtn.get()) {
      // A normal start stays locked for as long as the hiding animation lasts, so a press cannot
      // start the level before the delayed step below has run. A tournament start is open at once.
      start->SetInteractable(tournament);
      if (!tournament) {
        const float wait = hidingAnimation ? hidingAnimation->length : 0.0f;
        Timer::Schedule(this, wait, [self = engine::Handle<EnterGameDlg>(this)] {
          EnterGameDlg* dialog = self.get();
          if (dialog == nullptr) return;
          if (engine::Button* button = dialog->startGameBtn.get()) button->SetInteractable(true);
          const int32_t level = UserDataManager::Instance().userData().level;
          for (int k = 0; k < kBoosterCount; ++k) {
            // The tutorial shows at exactly the level that unlocks a slot, neither before nor
            // after. The break keeps it to one call when two slots share an unlock level.
            if (level != GeneralConfig::ItemUnlockLevel[static_cast<std::size_t>(k)]) continue;
            if (TutorialManager* tutorials = TutorialManager::Instance()) tutorials->ShowBoosterTutorial();
            break;
          }
        });
      }
    }
  } else if (const std::optional<int32_t> kind = IntArgument(obj); kind == 1 || kind == 2) {
    DisarmAll();
    showType = *kind;
    // Lowered before ComboBadge::Show runs at the end, so the badge already has the new level: a
    // combo of 3 is shown as 2, and a combo of 1 hides the badge.
    GlobalVariables::SetComboNum(GlobalVariables::ComboNum() - 1);
    retry = true;
    // The level underneath stands still while the retry screen is up. EnterLevel and Close both
    // call PlayGame, so either way out lifts the pause.
    if (UpdateManager* loop = UpdateManager::Instance()) loop->PauseGame();
    gameObject().SetActive(true);
    ShowLevelTitle();
    ShowLevel("EnterGameDlg_Retry");
    if (engine::Button* start = startGameBtn.get()) start->SetInteractable(true);
    BaseDialog::Show(obj);
  }
  engine::GameObject* badge = Combo_.get();
  // Find goes by name, so the child made in Build must stay "Icon". Without it the badge still
  // shows, with its picture unchanged.
  engine::Transform* icon = badge != nullptr ? badge->transform().Find("Icon") : nullptr;
  ComboBadge::Show(badge, icon != nullptr ? icon->gameObject().GetComponent<engine::Image>() : nullptr);
}

void EnterGameDlg::ShowLevelTitle() {
  const std::string level = std::to_string(UserDataManager::Instance().userData().level);
  if (TextLabel* title = titleText.get()) title->SetText(LanguageConfig::Format("EnterGameDlg_level", {level}));
}

// The order matters. ReadLevel counts the grass and cloud that ShowTarget prints and then clears.
// ShowItem switches the slot effects off, so UpdateSelectImage has to follow it to bring back
// those of armed slots.
void EnterGameDlg::ShowLevel(const std::string& startKey) {
  ReadLevel();
  ShowTarget();
  ShowItem();
  UpdateSelectImage();
  if (LocalizationText* label = playText.get()) label->SetKeyString(startKey);
}

// Clears both the dialog's own marks and the switches the level reads, so a booster armed for an
// earlier level does not carry over into this one.
void EnterGameDlg::DisarmAll() {
  selectIndex = {-1, -1, -1};
  GameConfig::CreateOneAreaBoom = false;
  GameConfig::CreateOneColorBoom = false;
  GameConfig::BeeLevel = 1;
}

// --- The level file ---

void EnterGameDlg::ReadLevel() {
  // When the level cannot be read, the ribbon and backgrounds keep the look they had.
  if (GetLevelData()) UpdateUISprite();
}

bool EnterGameDlg::GetLevelData() {
  // Cleared before the read, so a failure leaves an empty target list and ShowTarget then hides
  // both slots instead of showing the last level's.
  levelData = LevelData{};
  GrassNum = 0;
  CloudNum = 0;
  const int32_t n = GetActiveLevelIndex();
  // Checked as the level start checks it, so a bad file shows nothing rather than breaking.
  const LevelParseResult read = LevelLoader::Load(n);
  if (!read.ok()) {
    DebugUtils::LogError(DebugType::UI, "EnterGameDlg: level " + std::to_string(n) + " cannot be shown: " +
                                            (read.error.empty() ? "no level file" : read.error));
    return false;
  }
  levelData.hard = read.level->hard;
  levelData.targetList = read.level->targetList;
  levelData.boardData = read.level->boardData;
  // A target list shorter than the index counts as 0, so old or short lists need no special case.
  const auto target = [this](int index) {
    return index < static_cast<int>(levelData.targetList.size()) ? levelData.targetList[static_cast<std::size_t>(index)]
                                                                  : 0;
  };
  const bool grass = target(kGrassTarget) > 0;
  const bool cloud = target(kCloudTarget) > 0;
  if (!grass && !cloud) return true;
  for (const BoardData& board : levelData.boardData) {
    // Sums over every board of the level. Negative cells are skipped. Grass counts each remaining
    // cell outside 600 to 699, and cloud counts cells whose last two digits are 41 to 43. So 142
    // adds to both, 642 to cloud alone, 144 to grass alone and 650 to neither.
    for (const int v : board.map) {
      if (v < 0) continue;
      if (grass && (v < 600 || v > 699)) ++GrassNum;
      if (cloud && v % 100 >= 41 && v % 100 <= 43) ++CloudNum;
    }
  }
  return true;
}

void EnterGameDlg::UpdateUISprite() {
  const int hard = levelData.hard;
  // Also keeps the lookups in kArt and kDifficultyKeys inside their three entries.
  if (hard < 0 || hard > 2) return;
  const DifficultyArt& art = kArt[hard];
  const engine::Color tint = DialogLook::DifficultyColor(hard);
  SetPicture(Title, art.title, tint);
  if (LocalizationText* name = difficultyText_.get()) name->SetKeyString(std::string(kDifficultyKeys[hard]));
  SetPicture(DlgBG, art.bg, DialogLook::kPanel);
  SetPicture(DlgBG2, art.bg2, kPlate);
  SetPicture(DlgBG3, art.bg3, kPlate);
  SetPicture(playBtn, art.play, tint);
}

// Fills the slots with the first two targets whose count is not 0, in list order; later ones are
// not shown. Pictures are numbered from 1: a list with 12 at index 2 and 1 at index 8 shows
// picture 3 with "12", then picture 9 with the counted grass.
void EnterGameDlg::ShowTarget() {
  struct Slot {
    engine::Image* image;
    engine::Text* text;
  };
  const Slot slots[] = {{firstTargetImage.get(), firstTargetText.get()},
                        {secondTargetImage.get(), secondTargetText.get()}};
  int shown = 0;
  for (std::size_t i = 0; i < levelData.targetList.size() && shown < 2; ++i) {
    const int count = levelData.targetList[i];
    if (count == 0) continue;
    const int index = static_cast<int>(i);
    const Slot& slot = slots[shown++];
    if (slot.image != nullptr) slot.image->SetSprite(GetHaveElementAndCellTool::GetPicture(index + 1));
    // For grass and cloud the list entry just says that the target exists; the number shown is the
    // one GetLevelData counted.
    const int shownCount = index == kGrassTarget ? GrassNum : index == kCloudTarget ? CloudNum : count;
    if (slot.text != nullptr) slot.text->SetText(std::to_string(shownCount));
  }
  // A level without targets shows no slot; a single one stands in the middle, two in the order
  // they are read (as the level's bar and the target notice have them).
  const float firstSide = ReadingOrder::RightToLeft() ? kTargetSlotX : -kTargetSlotX;
  if (engine::GameObject* first = targetItem1.get()) {
    engine::Vector3 at = first->transform().localPosition();
    // With one target the slot goes to x = 0. With two, right-to-left reading puts the first at
    // 150 and the second at -150, and left-to-right swaps them. The position is set on each
    // showing, because the last level may have moved the slot.
    at.x = shown == 1 ? 0.0f : firstSide;
    first->transform().SetLocalPosition(at);
  }
  if (engine::GameObject* second = targetItem2.get()) {
    engine::Vector3 at = second->transform().localPosition();
    at.x = -firstSide;
    second->transform().SetLocalPosition(at);
  }
  SetShown(targetItem1, shown >= 1);
  SetShown(targetItem2, shown >= 2);
  // The counts are used up here, so GetLevelData must run again before the next ShowTarget, or
  // grass and cloud would show 0.
  GrassNum = 0;
  CloudNum = 0;
}

// --- Boosters ---

int32_t& EnterGameDlg::OwnedCount(int k) {
  // Returns a reference into the player's record, so DealItem can take from the stock through it.
  // Slots other than 0 and 1 fall to the bees, which is why callers check k first.
  UserData& record = UserDataManager::Instance().userData();
  switch (k) {
    case 0: return record.bombNumber;
    case 1: return record.rainBowBallNumber;
    default: return record.doubleBeesNumber;
  }
}

// Puts each slot in one of its states: locked, counted, empty with the plus mark, or free. It
// draws from the record and changes nothing in it. It also turns the selection effects off;
// UpdateSelectImage sets them again.
void EnterGameDlg::ShowItem() {
  const bool tournament = InTournament();
  const int32_t progress = UserDataManager::Instance().GetProgress();
  for (int k = 0; k < kBoosterCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    SetShown(effectArray[i], false);
    SetShown(FreeArray[i], false);
    engine::Image* lock = itemUnlockImageArray[i].get();
    // Both the image and its parent may be missing, so the holder can be null and is tested before
    // each use.
    engine::GameObject* lockHolder =
        lock != nullptr && lock->transform().parent() != nullptr ? &lock->transform().parent()->gameObject() : nullptr;
    // A tournament opens all slots whatever the progress. Otherwise the unlock level itself
    // already counts: with an unlock level of 9, progress 8 is locked and 9 is open.
    const bool unlocked = tournament || progress >= GeneralConfig::ItemUnlockLevel[i];
    if (!unlocked) {
      SetShown(itemNumImageArray[i], false);
      SetShown(itemBuyImageArray[i], false);
      if (lockHolder != nullptr) lockHolder->SetActive(true);
      continue;
    }
    if (lockHolder != nullptr) lockHolder->SetActive(false);
    const int32_t owned = OwnedCount(k);
    SetShown(itemNumImageArray[i], true);
    if (engine::Text* count = itemNumTextArray[i].get()) count->SetText(std::to_string(owned));
    SetShown(itemBuyImageArray[i], owned <= 0);
    // On the one level where this booster is given free, the label takes the place of the count.
    // DealItem makes the same comparison and takes nothing from the stock there.
    if (!tournament && progress == kFreeLevels[i]) {
      SetShown(itemNumImageArray[i], false);
      SetShown(FreeArray[i], true);
    }
  }
}

void EnterGameDlg::UpdateSelectImage() {
  for (std::size_t i = 0; i < kBoosterCount; ++i) {
    const bool armed = selectIndex[i] != -1;
    SetShown(effectArray[i], armed);
    SetShown(selectImageArray[i], armed);
    SetShown(selectBgArray[i], armed);
  }
}

// Sets the mark and the matching game switch together. UpdateSelectImage draws from the mark while
// DealItem and the level go by the switch, so changing one alone would show a choice that is not
// played, or the reverse.
void EnterGameDlg::SetArmed(int k, bool armed) {
  selectIndex[static_cast<std::size_t>(k)] = armed ? 1 : -1;
  switch (k) {
    case 0: GameConfig::CreateOneAreaBoom = armed; break;
    case 1: GameConfig::CreateOneColorBoom = armed; break;
    default: GameConfig::BeeLevel = armed ? 2 : 1; break;
  }
}

// A tap on an armed slot disarms it, one on an unarmed slot with stock arms it, and one with no
// stock leads to the purchase. Arming costs nothing yet; DealItem takes the booster when the level
// starts.
void EnterGameDlg::ItemBtnClick(int k) {
  if (k < 0 || k >= kBoosterCount) return;
  if (selectIndex[static_cast<std::size_t>(k)] != -1) {
    SetArmed(k, false);
  } else if (OwnedCount(k) > 0) {
    SetArmed(k, true);
    UpdateSelectImage();
    return;
  }
  if (OwnedCount(k) <= 0) OpenPurchase(k);
  UpdateSelectImage();
}

// The dialog is switched off, not closed; the purchase dialog asks for the level start again when
// it is done. Slot k is sold as the kind with value k + 1, so slot 0 is 1 and slot 2 is 3, in line
// with the picture names the purchase dialog uses.
void EnterGameDlg::OpenPurchase(int k) {
  gameObject().SetActive(false);
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->ShowDialog(DialogType::BuyInGameDlg, static_cast<DropType>(k + 1), DialogType::None);
  }
}

// Shows the tip of the tapped slot and shrinks away one still open on another slot, so two tips do
// not stay up side by side.
void EnterGameDlg::LockButtonClick(int k) {
  if (k < 0 || k >= kBoosterCount) return;
  for (int other = 0; other < kBoosterCount; ++other) {
    engine::GameObject* bubble = TipBubble(lockTextArray[static_cast<std::size_t>(other)]);
    if (other == k || bubble == nullptr || !bubble->activeSelf()) continue;
    StopTip(*bubble);
    tween::DOScale(bubble->transform(), engine::Vector3{0, 0, 0}, kLockTipShrinkSeconds)
        ->OnComplete([handle = engine::Handle<engine::GameObject>(bubble)] {
          if (engine::GameObject* b = handle.get()) {
            b->SetActive(false);
            // Put back to full size once hidden, since the tween leaves it at zero and the bubble
            // would open invisible next time.
            b->transform().SetLocalScale({1, 1, 1});
          }
        });
  }
  engine::GameObject* bubble = TipBubble(lockTextArray[static_cast<std::size_t>(k)]);
  if (bubble == nullptr) return;
  StopTip(*bubble);
  // StopTip may have cut a shrink short, which leaves the bubble at some size below one.
  bubble->transform().SetLocalScale({1, 1, 1});
  bubble->SetActive(false);
  bubble->SetActive(true);
  if (auto* animation = bubble->GetComponent<engine::Animation>()) animation->Play(kLockTipClip);
  // One timer serves all the slots. Stopping the old one gives a second tap on the same slot its
  // full time; otherwise the first tap's timer would hide the tip early.
  StopCoroutine(lockTextShowCor);
  // The handle and the slot are passed as parameters, not captured. Parameters are copied into the
  // coroutine and live as long as it does, while captures belong to the lambda object, which is
  // gone after this statement, before the wait ends.
  lockTextShowCor = StartCoroutine([](engine::Handle<EnterGameDlg> self, int slot) -> engine::Routine {
    co_await engine::WaitForSeconds{kLockTipSeconds};
    if (EnterGameDlg* dialog = self.get()) dialog->HideLockTip(slot);
  }(engine::Handle<EnterGameDlg>(this), k));
}

void EnterGameDlg::HideLockTip(int k) {
  if (engine::GameObject* bubble = TipBubble(lockTextArray[static_cast<std::size_t>(k)])) bubble->SetActive(false);
}

void EnterGameDlg::DealItem() {
  const int32_t progress = UserDataManager::Instance().GetProgress();
  for (int k = 0; k < kBoosterCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Goes by the game switches rather than selectIndex, so what is charged is what the level will
    // create.
    if (!IsArmed(k) || progress == kFreeLevels[i]) continue;
    OwnedCount(k) -= 1;
    // The configured price is for a pack of three, so a third of it is reported as the price of
    // the one used, in whole coins.
    AnalyticsEvents::SendEvent("useItem", {{"item", kItemNames[i]},
                                           {"amount", "1"},
                                           {"price", std::to_string(GeneralConfig::ItemBuyPrice[i] / 3)}});
  }
}

// --- Starting ---

void EnterGameDlg::StartBtnClick() {
  // A tournament start leaves before the life check, so it costs no life. A request still running
  // from an earlier press is stopped first, so one coroutine at a time can reach EnterLevel.
  if (InTournament()) {
    StopCoroutine(tournamentStart_);
    tournamentStart_ = StartCoroutine(StartTournamentGameAsync());
    return;
  }
  UserData& record = UserDataManager::Instance().userData();
  // Out of lives, the player gets the life dialog and nothing has been spent. An unlimited life
  // passes this test even at 0 and is not counted down below.
  if (record.life <= 0 && !record.unlimitedLife) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->ShowDialog(DialogType::GetLifeDlg, {}, DialogType::EnterGameDlg);
    }
    return;
  }
  if (!record.unlimitedLife) {
    // A full stock starts regenerating from now.
    if (record.life >= GeneralConfig::LifeTotal) record.lifeConsumeTime = LifeManager::LocalSeconds();
    // Taken after the comparison above, which needs the count from before. With a total of 5,
    // going from 5 to 4 sets the clock, while going from 4 to 3 leaves the one already running.
    record.life -= 1;
  }
  GlobalVariables::CurrentGameMode = GameMode::Normal;
  EnterLevel();
}

// The shared last step of normal and tournament starts. Boosters are taken before the save, so the
// save holds them along with the life spent in StartBtnClick, and the scene changes at the very
// end.
void EnterGameDlg::EnterLevel() {
  DealItem();
  UserDataManager::Instance().Save(true);
  // Back to the plain state, so a later Close does not take the route that leaves a level.
  showType = 0;
  if (UpdateManager* loop = UpdateManager::Instance()) {
    // Update items of the scene being left are dropped before the loop runs again; PlayGame also
    // ends the pause a retry had set.
    loop->ClearLoopData();
    loop->PlayGame();
  }
  if (UserDataManager::Instance().GetIsComboing() && retry) GlobalVariables::SetComboNum(GlobalVariables::ComboNum() - 1);
  ChangeToScene(SceneType::GameScene);
}

// Asks the server whether the level may be played, behind a loading dialog, and enters it on a
// clear yes. In every other case it logs and shows a notice, and the start dialog is left as it
// was, with no booster taken.
engine::Routine EnterGameDlg::StartTournamentGameAsync() {
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs != nullptr) dialogs->ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  AsyncTask::Outcome<std::shared_ptr<NakamaTournamentHandler::GameState>> answer;
  co_await AsyncTask::Await(
      NakamaTournamentHandler::PrepareTournamentPlayAsync(GlobalVariables::CurrentTournamentId,
                                                          GlobalVariables::TournamentLevelOverride)
          .AsFuture(),
      answer);
  // Fetched anew, since the manager may have gone during the wait and the earlier pointer would
  // then dangle.
  dialogs = DialogManagerTemp::Instance();
  if (dialogs != nullptr) dialogs->CloseLoading();
  // Null covers a request that did not complete, an answer without a value and a value holding an
  // empty pointer, so the test below handles them all as a refusal. The pointer stays valid
  // because answer lives in the coroutine until its end.
  const NakamaTournamentHandler::GameState* state =
      answer.completed() && answer.value ? answer.value->get() : nullptr;
  // Success alone is not enough: the server can answer correctly and still say that the player may
  // not play or needs a refill first.
  if (state != nullptr && state->success && !state->HasError() && state->can_play && !state->needs_refill) {
    EnterLevel();
    co_return;
  }
  // With no state the log carries the request's own error; with one, the server answered and the
  // start was refused.
  DebugUtils::LogError(DebugType::NetWork, "EnterGameDlg: the tournament level may not start: " +
                                               (state == nullptr ? answer.error : std::string("refused")));
  if (dialogs == nullptr) co_return;
  auto popUp = std::make_shared<GeneralPopUpDlgData>();
  popUp->hasCancelButton = false;
  popUp->title = "مشکل اتصال";
  popUp->content = "متاسفانه ارتباط برقرار نشد. اینترنتت رو چک کن و دوباره امتحان کن.";
  popUp->okButtonText = "باشه";
  dialogs->ShowDialog(DialogType::GeneralPopUpDlg, popUp, DialogType::None);
}

// --- Closing ---

void EnterGameDlg::PressEsc(MessageDispatcherType, const BusMessage&) { Close(false); }

// The flag is ignored, so the close button, which passes true, and the escape key, which passes
// false, do the same. A level start just closes; a retry screen leaves the level for the castle.
void EnterGameDlg::Close(bool /*isAnim*/) {
  // Tips are hidden at once, without the shrink, so none is still open or moving when the dialog
  // next appears.
  for (const auto& tip : lockTextArray) {
    if (engine::GameObject* bubble = TipBubble(tip)) {
      StopTip(*bubble);
      bubble->SetActive(false);
    }
  }
  // Brings back the roles that Show hid. In other scenes there is no castle to fill, so they are
  // left alone.
  if (engine::SceneManager::GetActiveScene().name() == SceneTypeName(SceneType::CastleScene)) {
    if (RoleView* roles = RoleView::Instance()) roles->ShowAllRoles();
  }
  if (showType != 1 && showType != 2) {
    if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
      dialogs->CloseDialog(DialogType::EnterGameDlg, true, true);
    }
    return;
  }
  // The retry screen paused the loop when it opened. It is cleared and set running again before
  // the scene change, which would otherwise begin with a paused loop.
  if (UpdateManager* loop = UpdateManager::Instance()) {
    loop->ClearLoopData();
    loop->PlayGame();
  }
  MessageDispatcher::Instance().SendMessage(MessageDispatcherType::PlayerCanPlay, false);
  ChangeToScene(SceneType::CastleScene);
  // Both retry kinds go back to the castle, but just kind 2 has the level report its analytics.
  // This reads showType, so the reset has to come after it.
  if (showType == 2) {
    if (GameLogic* logic = GameLogic::Instance()) logic->StartAnalyticsIEnumerator(3);
  }
  showType = 0;
}

}  // namespace game
