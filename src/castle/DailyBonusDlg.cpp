// The daily bonus dialog and its day cells.
#include "castle/DailyBonusDlg.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "castle/CastleSceneUIManager.h"
#include "core/StoryState.h"
#include "core/DialogType.h"
#include "core/UiShapes.h"
#include "core/UserDataManager.h"
#include "progression/RewardInfo.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp.h"
#include "dialogs/FixedLayoutSize.h"
#include "core/SceneTransManager.h"
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "engine/Prefabs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Waits.h"
#include "core/UnlimitedLifeUtility.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

constexpr float kFade = 1.0f;
constexpr engine::Color kLocked{0.82f, 0.30f, 0.25f, 1.0f};
constexpr engine::Color kOpen{0.40f, 0.70f, 0.35f, 1.0f};

// These names end the sprite path that SetImage builds, so they must match the resource names
// exactly.
const char* DropName(DropType type) {
  switch (type) {
    case DropType::AreaBomb: return "AreaBomb";
    case DropType::ColorBomb: return "ColorBomb";
    case DropType::DoubleBee: return "DoubleBee";
    case DropType::Spoon: return "Spoon";
    case DropType::Hammer: return "Hammer";
    case DropType::Glove: return "Glove";
    case DropType::None: break;
  }
  return "";
}

void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

// --- Day cells ---

void DailyBonusItem::HideIcon() {
  if (drop) drop->gameObject().SetActive(false);
  if (lockIamge) {
    // GetReward fades this alpha to 0, so a cell used for a second showing needs it back at 1;
    // red, green and blue are kept.
    lockIamge->SetColor({lockIamge->color().r, lockIamge->color().g, lockIamge->color().b, 1.0f});
    lockIamge->gameObject().SetActive(true);
  }
  SetActive(gou, false);
  SetActive(red, true);
  SetActive(green, false);
}

void DailyBonusItem::ShowIcon() {
  if (drop) drop->gameObject().SetActive(true);
  if (lockIamge) lockIamge->gameObject().SetActive(false);
  SetActive(gou, true);
  SetActive(red, false);
  SetActive(green, true);
}

// Two fades overlap in one timeline: the lock fades out from 0 to 1 s, and the booster, made
// transparent at once, waits that second and fades in from 1 to 2 s. The gou object is left as it
// was, so today's cell keeps it off, unlike the cells of past days.
void DailyBonusItem::GetReward() {
  SetActive(red, false);
  SetActive(green, true);
  if (drop) {
    drop->gameObject().SetActive(true);
    drop->SetColor({1, 1, 1, 0});
    tween::DOFade(*drop, 1.0f, kFade)->SetDelay(kFade);
  }
  if (lockIamge) {
    // The callback holds a handle rather than a bare pointer, because the cell may be destroyed
    // during the fade; it then does nothing.
    tween::DOFade(*lockIamge, 0.0f, kFade)->OnComplete([self = engine::Handle<DailyBonusItem>(this)] {
      if (!self) return;
      BaseUI::PlayEffect("DailyBonus");
      if (self->lockIamge) self->lockIamge->gameObject().SetActive(false);
      self->ShowEffect();
    });
  }
}

// The cell itself does not change: the effect plays on the castle's display, and without a castle
// nothing happens.
void DailyBonusItem::ShowSelectEffect() {
  if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->EnterGameBtnScale();
}

void DailyBonusItem::SetImage(DropType type) {
  if (drop) drop->SetSprite(engine::Resources::LoadSprite(std::string("Textures/Elements2/") + DropName(type)));
}

// --- Dialog ---

void DailyBonusDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::DailyBonusDlg), &DailyBonusDlg::Build);
}

engine::GameObject& DailyBonusDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::DailyBonusDlg);
  DailyBonusDlg& dialog = look.AddDialog<DailyBonusDlg>();
  DialogLook::Localize(look.title(), "DailyBonusDlg_Title");
  engine::RectTransform& cells = UiShapes::Rect("Cells", look.content());
  cells.gameObject().AddComponent<FixedLayoutSize>().height = 420;
  for (int i = 0; i < kDays; ++i) {
    // Four cells stand in the upper row at x -300, -100, 100 and 300. The other three go below,
    // shifted by 100 so that they are centred: -200, 0 and 200.
    const float x = static_cast<float>(i % 4) * 200.0f - 300.0f + (i >= 4 ? 100.0f : 0.0f);
    const float y = i < 4 ? 105.0f : -105.0f;
    engine::RectTransform& cell = UiShapes::Place("DailyBonusItem" + std::to_string(i + 1), cells, {180, 190}, {x, y});
    DailyBonusItem& item = cell.gameObject().AddComponent<DailyBonusItem>();
    engine::RectTransform& redBack = UiShapes::Rect("red", cell);
    UiShapes::Stretch(redBack);
    UiShapes::Fill(redBack, kLocked);
    item.red = &redBack.gameObject();
    engine::RectTransform& greenBack = UiShapes::Rect("green", cell);
    UiShapes::Stretch(greenBack);
    UiShapes::Fill(greenBack, kOpen);
    item.green = &greenBack.gameObject();
    item.drop = &UiShapes::Fill(UiShapes::Place("drop", cell, {120, 120}, {0, 10}), engine::Color::white());
    item.lockIamge = &UiShapes::Fill(UiShapes::Place("lockIamge", cell, {80, 80}, {0, 10}), DialogLook::kTitleBar);
    engine::RectTransform& tick = UiShapes::Place("gou", cell, {50, 50}, {55, -60});
    UiShapes::Fill(tick, DialogLook::kPrimary);
    item.gou = &tick.gameObject();
    dialog.itemArray[static_cast<std::size_t>(i)] = &item;
  }
  // The button's listener captures this handle, so a click that arrives after the dialog is gone
  // is ignored.
  const engine::Handle<DailyBonusDlg> handle(dialog);
  engine::Button& claim = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(claim), "DailyBonusDlg_Claim");
  claim.onClick.AddListener([handle] {
    if (handle) handle->QuitBtnClick();
  });
  dialog.btn = &claim;
  return look.root();
}

void DailyBonusDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
}

// After a claim on the 9th, the 9th gives No, the 10th Continue and the 11th Restart. A claim
// dated later than today, as after the clock was set back, also gives No until that date has
// passed.
DailyBonusDlg::Due DailyBonusDlg::Check(DayStamp lastClaim, DayStamp today) {
  if (lastClaim >= today) return Due::No;
  return lastClaim.NextDay() >= today ? Due::Continue : Due::Restart;
}

void DailyBonusDlg::Show(const std::any& obj) {
  UserDataManager& records = UserDataManager::Instance();
  const UserData& record = records.userData();
  if (btn) {
    btn->gameObject().SetActive(false);
    btn->SetInteractable(false);
  }
  // The booster list decides and the level follows its length: three boosters with a stored level
  // of 5 become level 3. The loop below indexes the list by day, so the two must agree. This comes
  // before the week check so that an overlong list is caught there too.
  if (static_cast<int32_t>(record.DailyBonuseArray.size()) != record.DailyBonuseLevel) {
    records.SetDailyBonuseLevel(static_cast<int32_t>(record.DailyBonuseArray.size()));
  }
  // A streak longer than the week (a damaged record) starts again.
  if (record.DailyBonuseLevel >= kDays) {
    records.SetDailyBonuseLevel(0);
    records.UpdateDailyBonuseArray({});
  }
  // The stored level counts claimed days, while this is today's day counted from 1. After two
  // claims it is 3: cells 0 and 1 show their past boosters and cell 2 is today's.
  Bounouslevel = record.DailyBonuseLevel + 1;
  dropArrayUser = record.DailyBonuseArray;
  const DropType today = reward[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(reward.size())))];
  // Added only to the dialog's copy; the record's list takes it over in QuitBtnClick. Each showing
  // draws anew, so one that ends without a claim fixes nothing.
  dropArrayUser.push_back(today);
  today_ = today;
  // Every cell is locked first, since the loop below opens only the past days and would leave the
  // looks of an earlier showing on the rest.
  for (const auto& item : itemArray) {
    if (item) item->HideIcon();
  }
  for (int i = 0; i < kDays; ++i) {
    const auto& item = itemArray[static_cast<std::size_t>(i)];
    if (!item) continue;
    if (i < Bounouslevel - 1) {
      item->SetImage(dropArrayUser[static_cast<std::size_t>(i)]);
      item->ShowIcon();
    } else if (i == Bounouslevel - 1) {
      // Today's cell gets its picture but stays locked; OpenToday reveals it after the delay.
      item->SetImage(today);
    }
  }
  BaseDialog::Show(obj);
  StartCoroutine(OpenToday());
}

engine::Routine DailyBonusDlg::OpenToday() {
  co_await engine::WaitForSeconds{kOpenDelay};
  if (const auto& item = itemArray[static_cast<std::size_t>(Bounouslevel - 1)]) item->GetReward();
  PlayEffect("kuijia1");
  if (!btn) co_return;
  // The button appears after kOpenDelay but is transparent, waits kFade, then fades in, so it
  // takes clicks about 3 s after the showing. The back key does not wait for this, as it goes
  // straight to QuitBtnClick.
  btn->gameObject().SetActive(true);
  auto* image = btn->gameObject().GetComponent<engine::Image>();
  // Without an image there is no fade whose end could enable the button, so it is enabled at once.
  if (image == nullptr) {
    btn->SetInteractable(true);
    co_return;
  }
  image->SetColor({image->color().r, image->color().g, image->color().b, 0.0f});
  tween::DOFade(*image, 1.0f, kFade)->SetDelay(kFade).OnComplete([b = engine::Handle<engine::Button>(btn)] {
    if (b) b->SetInteractable(true);
  });
}

void DailyBonusDlg::GetGoods(DropType type, int32_t goodsNum) {
  RewardInfo::AddBooster(UserDataManager::Instance(), type, goodsNum);
}

void DailyBonusDlg::QuitBtnClick() {
  // One claim per showing, whichever of the button and the back key comes first.
  if (!today_) return;
  AnalyticsEvents::SendEvent("ReceiveDailyBonus");
  PlayEffect("scroll_collect");
  UserDataManager& records = UserDataManager::Instance();
  GetGoods(*today_, 1);
  // Emptied right after the grant, so another press during the 0.7 s before the dialog closes
  // returns at the top.
  today_.reset();
  // List and level grow by one together, which keeps the level equal to the list's length, as Show
  // expects.
  records.UpdateDailyBonuseArray(dropArrayUser);
  records.AddDailyBonusLevel(1);
  records.userData().PreGetDailyBonusTime2 = DayStamp::Today().Text();
  records.TrackChange("PreGetDailyBonusTime2");
  // The seventh day adds the unlimited lives to the booster already granted, then empties the
  // streak, so a claim on the following day counts as day 1.
  if (Bounouslevel == kDays) {
    UnlimitedLifeUtility::GrantSeconds(records, kDaySevenLifeSeconds);
    if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->LifeImageScale();
    records.SetDailyBonuseLevel(0);
    records.UpdateDailyBonuseArray({});
  }
  records.Save(true);
  // Bounouslevel still names today's cell here, because the reset above changes the record and not
  // this member.
  if (const auto& item = itemArray[static_cast<std::size_t>(Bounouslevel - 1)]) item->ShowSelectEffect();
  StartCoroutine(CloseLater());
}

engine::Routine DailyBonusDlg::CloseLater() {
  co_await engine::WaitForSeconds{kCloseDelay};
  Close(true);
}

void DailyBonusDlg::PressEsc(MessageDispatcherType, const std::any&) { QuitBtnClick(); }

void DailyBonusDlg::Close(bool) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::DailyBonusDlg, true, true);
  }
}

bool DailyBonusDlg::OpenIfDue() {
  constexpr int32_t kDailyBonusProgress = 20;
  if (engine::SceneManager::GetActiveScene().name() != "CastleScene") return false;
  UserDataManager& records = UserDataManager::Instance();
  if (records.GetProgress() < kDailyBonusProgress || !StoryState::PlotFinished()) return false;
  if (const SceneTransManager* scenes = SceneTransManager::Instance(); scenes != nullptr && scenes->isReadySwitch) {
    return false;
  }
  UserData& record = records.userData();
  const DayStamp today = DayStamp::Today();
  // An empty text date is filled from the tick-based one, in the same pattern that is parsed
  // below, so a record holding only the ticks keeps its streak.
  if (record.PreGetDailyBonusTime2.empty()) {
    record.PreGetDailyBonusTime2 = engine::WallClock::Format(
        static_cast<int64_t>(record.PreGetDailyBonusTime.Ticks()), DayStamp::Pattern);
    records.TrackChange("PreGetDailyBonusTime2");
  }
  std::optional<DayStamp> last = DayStamp::Parse(record.PreGetDailyBonusTime2);
  if (!last) {
    engine::Debug::LogError("DailyBonusDlg: the last daily bonus date \"" + record.PreGetDailyBonusTime2 +
                            "\" is unreadable; the streak starts again");
    // The first day of year 1 is old enough for Check to answer Restart, so an unreadable date
    // costs the streak but does not block the bonus.
    last = DayStamp{1, 1, 1};
  }
  const Due due = Check(*last, today);
  if (due == Due::No) return false;
  // This must precede the showing, because Show picks the day from the list and level; with both
  // cleared it starts at day 1.
  if (due == Due::Restart) {
    records.UpdateDailyBonuseArray({});
    records.SetDailyBonuseLevel(0);
  }
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  if (dialogs == nullptr) return false;
  dialogs->OpenDailyBonusDlg(1.0f, {}, DialogType::None);
  return true;
}

}  // namespace game
