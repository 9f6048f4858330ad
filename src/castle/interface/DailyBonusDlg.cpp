// The daily bonus dialog and its day cells.
#include "castle/interface/DailyBonusDlg.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/text/LanguageConfig.h"
#include "core/text/TextLabel.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/hooks/StoryState.h"
#include "core/types/DialogType.h"
#include "core/ui/UiShapes.h"
#include "core/record/UserDataManager.h"
#include "progression/RewardInfo.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "dialogs/FixedLayoutSize.h"
#include "core/app/SceneTransManager.h"
#include "core/app/Timer.h"
#include "engine/animation/Animation.h"
#include "engine/objects/Object.h"
#include "tween/Path.h"
#include "tween/TransformTweens.h"
#include "engine/system/Debug.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "engine/objects/Prefabs.h"
#include "engine/math/Random.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "core/record/UnlimitedLifeUtility.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

constexpr float kFade = 1.0f;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// These names are used twice, as sprite file names in SetImage and as resource names for analytics
// in GetGoods, so changing one changes both.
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

// The parts of a cell are handles that may be empty; an empty one is skipped.
void SetActive(const engine::Handle<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

constexpr float kSelectFlashSeconds = 0.3f;
constexpr engine::Color kGlow{1.0f, 1.0f, 1.0f, 0.85f};
constexpr engine::Color kFlash{1.0f, 1.0f, 0.85f, 0.9f};
constexpr engine::Color kTrail{1.0f, 0.95f, 0.6f, 0.45f};
constexpr engine::Color kShine{0.98f, 0.80f, 0.22f, 0.9f};
constexpr engine::Color kHeart{0.93f, 0.27f, 0.36f, 1.0f};

engine::Image& Picture(engine::RectTransform& rect, const char* picture, engine::Color tint = kWhite) {
  return UiShapes::Fill(rect, tint, engine::Resources::LoadSprite(picture));
}

}  // namespace

// --- Day cells ---

void DailyBonusItem::HideIcon() {
  if (drop) drop->gameObject().SetActive(false);
  if (lockIamge) {
    // GetReward fades the lock to alpha 0, so a cell used for another showing needs its alpha back
    // before the lock can be seen.
    lockIamge->SetColor({lockIamge->color().r, lockIamge->color().g, lockIamge->color().b, 1.0f});
    lockIamge->gameObject().SetActive(true);
  }
  SetActive(gou, false);
  SetActive(red, true);
  SetActive(green, false);
  SetActive(selectEffect, false);
}

// The finished look of a day claimed earlier, set at once without any fade. The tick appears only
// here; a cell opened by GetReward does not get it.
void DailyBonusItem::ShowIcon() {
  SetActive(selectEffect, false);
  if (drop) drop->gameObject().SetActive(true);
  if (lockIamge) lockIamge->gameObject().SetActive(false);
  SetActive(gou, true);
  SetActive(red, false);
  SetActive(green, true);
}

// Opens today's cell in two steps of one second each: the lock fades out during the first, the
// booster fades in during the second.
void DailyBonusItem::GetReward() {
  SetActive(red, false);
  SetActive(green, true);
  if (drop) {
    drop->gameObject().SetActive(true);
    // Made transparent before the delayed fade, or the booster would be visible under the lock for
    // the whole first second.
    drop->SetColor({1, 1, 1, 0});
    tween::DOFade(*drop, 1.0f, kFade)->SetDelay(kFade);
  }
  if (lockIamge) {
    // The cell may be destroyed during the fade, so the callback holds a handle and checks it
    // before touching any part.
    tween::DOFade(*lockIamge, 0.0f, kFade)->OnComplete([self = engine::Handle<DailyBonusItem>(this)] {
      if (!self) return;
      BaseUI::PlayEffect("DailyBonus");
      if (self->lockIamge) self->lockIamge->gameObject().SetActive(false);
      self->ShowEffect();
    });
  }
}

void DailyBonusItem::ShowEffect() {
  SetActive(showEffect, true);
  SetActive(idleEffect, true);
  SetActive(selectEffect, false);
}

// Replaces the glow with the flash and starts the booster's flight, which waits for the flash to
// end.
void DailyBonusItem::ShowSelectEffect() {
  SetActive(showEffect, false);
  SetActive(idleEffect, false);
  SetActive(selectEffect, true);
  StartCoroutine(FlyToPlayButton());
}

// The wait is the length of the clip on selectEffect, 0.3 seconds as Build sets it. Without an
// effect, an animation or a clip the booster flies at once.
engine::Routine DailyBonusItem::FlyToPlayButton() {
  float flash = 0.0f;
  if (engine::GameObject* effect = selectEffect.get()) {
    if (const auto* animation = effect->GetComponent<engine::Animation>(); animation && animation->clip()) {
      flash = animation->clip()->length;
    }
  }
  if (flash > 0.0f) co_await engine::WaitForSeconds{flash};
  // Looked up after the wait, not before, because the dialog can be gone by the time the coroutine
  // resumes.
  DailyBonusDlg* dialog = DailyBonusDlg::Instance();
  if (dialog == nullptr || !drop) co_return;
  CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
  // With no castle or no play button AimAt gets null and leaves the markers where they are, so the
  // flight still has a path.
  dialog->AimAt(*drop, dialog->itemMoveMidPos, dialog->itemMoveEndPos, castle ? castle->enterGameBtn.get() : nullptr);
  dialog->FlyCopy(*drop, dialog->itemMoveMidPos, dialog->itemMoveEndPos, [] {
    if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->EnterGameBtnScale();
  });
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
    // Day 1 at the top right: the page reads right to left.
    const float x = 300.0f - static_cast<float>(i % 4) * 200.0f - (i >= 4 ? 100.0f : 0.0f);
    // The second row is shifted half a step to centre three cells under four: cells 0 to 3 have x
    // 300, 100, -100 and -300, cells 4 to 6 have 200, 0 and -200.
    const float y = i < 4 ? 105.0f : -105.0f;
    engine::RectTransform& cell = UiShapes::Place("DailyBonusItem" + std::to_string(i + 1), cells, {180, 190}, {x, y});
    DailyBonusItem& item = cell.gameObject().AddComponent<DailyBonusItem>();
    engine::RectTransform& redBack = UiShapes::Rect("red", cell);
    UiShapes::Stretch(redBack);
    Picture(redBack, "Textures/UI/daily_locked");
    item.red = &redBack.gameObject();
    engine::RectTransform& greenBack = UiShapes::Rect("green", cell);
    UiShapes::Stretch(greenBack);
    Picture(greenBack, "Textures/UI/daily_open");
    item.green = &greenBack.gameObject();
    item.drop = &UiShapes::Fill(UiShapes::Place("drop", cell, {110, 110}, {0, -12}), engine::Color::white());
    item.lockIamge = &Picture(UiShapes::Place("lockIamge", cell, {96, 96}, {0, -12}), "Textures/UI/lock");
    engine::RectTransform& glow = UiShapes::Place("showEffect", cell, {170, 170}, {0, -12});
    Picture(glow, "Textures/UI/daily_glow", kGlow);
    // At this point the children are red, green, drop and lockIamge. Index 2 moves the glow
    // between the backgrounds and the booster, and the shine takes index 3 right after it.
    glow.SetSiblingIndex(2);
    glow.gameObject().SetActive(false);
    item.showEffect = &glow.gameObject();
    engine::RectTransform& shine = UiShapes::Place("idleEffect", cell, {126, 126}, {0, -12});
    Picture(shine, "Effects/spark", kShine);
    shine.SetSiblingIndex(3);
    shine.gameObject().SetActive(false);
    item.idleEffect = &shine.gameObject();
    engine::RectTransform& flash = UiShapes::Place("selectEffect", cell, {180, 190}, {0, 0});
    Picture(flash, "Textures/UI/daily_flash", kFlash);
    // The clip carries the flash's length, which FlyToPlayButton reads back as its waiting time;
    // changing it here moves the start of the flight too.
    flash.gameObject().AddComponent<engine::Animation>().SetClip(
        engine::AnimationClip{"selectEffect", kSelectFlashSeconds, engine::AnimationWrap::Once});
    flash.gameObject().SetActive(false);
    item.selectEffect = &flash.gameObject();
    engine::RectTransform& tick = UiShapes::Place("gou", cell, {60, 60}, {58, -62});
    Picture(tick, "Textures/UI/tick");
    item.gou = &tick.gameObject();
    const std::string day = LanguageConfig::Format("DailyBonusDlg_Day", {std::to_string(i + 1)});
    UiShapes::Label(UiShapes::Place("Day", cell, {170, 36}, {0, 74}), 28, engine::Color::white()).SetText(day);
    if (i == kDays - 1) {
      // The seventh day's hour of unlimited lives.
      engine::RectTransform& badge = UiShapes::Place("lifeBadge", cell, {60, 48}, {-55, -60});
      Picture(badge, "Textures/UI/badge", kHeart);
      UiShapes::Label(UiShapes::Place("Mark", badge, {60, 48}, {0, 0}), 36, engine::Color::white()).SetText("∞");
    }
    dialog.itemArray[static_cast<std::size_t>(i)] = &item;
  }
  // The click listener holds a handle, so a click that comes after the dialog is destroyed does
  // nothing.
  const engine::Handle<DailyBonusDlg> handle(dialog);
  engine::Button& claim = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(claim), "DailyBonusDlg_Claim");
  claim.onClick.AddListener([handle] {
    if (handle) handle->QuitBtnClick();
  });
  claim.gameObject().SetName("btn");
  dialog.btn = &claim;
  // Today's booster flies to the play button at the bottom, the day-7 life to the life counter
  // at the top left.
  engine::RectTransform& root = static_cast<engine::RectTransform&>(look.root().transform());
  // Markers are small rectangles without a picture, used only for their positions. The places
  // given below hold until AimAt moves them to a real target.
  auto marker = [&root](const char* name, engine::Vector2 anchor, engine::Vector2 at) -> engine::GameObject* {
    engine::RectTransform& rect = UiShapes::Place(name, root, {10, 10}, at, anchor);
    return &rect.gameObject();
  };
  dialog.itemMoveMidPos = marker("itemMoveMidPos", {0.5f, 0.0f}, {-220, 520});
  dialog.itemMoveEndPos = marker("itemMoveEndPos", {0.5f, 0.0f}, {0, 170});
  dialog.lifeMoveMidPos = marker("lifeMoveMidPos", {0.5f, 1.0f}, {-200, -420});
  dialog.lifeMoveEndPos = marker("lifeMoveEndPos", {0.5f, 1.0f}, {-390, -90});
  engine::RectTransform& heart = UiShapes::Place("lifeImage", look.content(), {110, 110}, {0, 0});
  dialog.lifeImage = &Picture(heart, "Textures/Elements2/heart");
  // The heart itself stays hidden. It only lends its sprite, size and position to the copy that
  // FlyCopy makes for the day-seven flight.
  heart.gameObject().SetActive(false);
  return look.root();
}

void DailyBonusDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

// With a last claim on the 10th, the 10th gives No, the 11th Continue and the 12th Restart. A last
// claim later than today, as after the clock was set back, also gives No.
DailyBonusDlg::Due DailyBonusDlg::Check(DayStamp lastClaim, DayStamp today) {
  if (lastClaim >= today) return Due::No;
  return lastClaim.NextDay() >= today ? Due::Continue : Due::Restart;
}

// Prepares the cells for one claim. Today's booster is drawn anew at each showing and stays in the
// dialog's own fields; the record receives it only in QuitBtnClick.
void DailyBonusDlg::Show(const std::any& obj) {
  UserDataManager& records = UserDataManager::Instance();
  const UserData& record = records.userData();
  // The button stays hidden and dead until OpenToday has faded it in.
  if (btn) {
    btn->gameObject().SetActive(false);
    btn->SetInteractable(false);
  }
  // The list of past boosters decides the level. The two must agree because the loop below reads
  // one list entry for each day before today.
  if (static_cast<int32_t>(record.DailyBonuseArray.size()) != record.DailyBonuseLevel) {
    records.SetDailyBonuseLevel(static_cast<int32_t>(record.DailyBonuseArray.size()));
  }
  // A streak longer than the week (a damaged record) starts again.
  if (record.DailyBonuseLevel >= kDays) {
    records.SetDailyBonuseLevel(0);
    records.UpdateDailyBonuseArray({});
  }
  // Counts from 1, so today's cell is at index Bounouslevel - 1: three earlier claims give 4 and
  // index 3. After the check above it lies between 1 and kDays.
  Bounouslevel = record.DailyBonuseLevel + 1;
  dropArrayUser = record.DailyBonuseArray;
  const DropType today = reward[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(reward.size())))];
  // Today's booster goes on the end of a copy, which makes the copy exactly Bounouslevel entries
  // long.
  dropArrayUser.push_back(today);
  today_ = today;
  // Every cell is closed first, which clears what an earlier showing left; the days after today
  // simply stay that way.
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
      // Only the picture is set; the cell stays locked until OpenToday calls GetReward on it.
      item->SetImage(today);
    }
  }
  BaseDialog::Show(obj);
  StartCoroutine(OpenToday());
}

// Opens today's cell after kOpenDelay and brings in the claim button alongside it. The button
// waits one second and fades for another, so it can be pressed about when the booster is fully
// visible.
engine::Routine DailyBonusDlg::OpenToday() {
  co_await engine::WaitForSeconds{kOpenDelay};
  if (const auto& item = itemArray[static_cast<std::size_t>(Bounouslevel - 1)]) item->GetReward();
  PlayEffect("kuijia1");
  if (!btn) co_return;
  btn->gameObject().SetActive(true);
  auto* image = btn->gameObject().GetComponent<engine::Image>();
  // Without an image there is nothing to fade and no completion callback to wait for, so the
  // button is enabled directly.
  if (image == nullptr) {
    btn->SetInteractable(true);
    co_return;
  }
  image->SetColor({image->color().r, image->color().g, image->color().b, 0.0f});
  tween::DOFade(*image, 1.0f, kFade)->SetDelay(kFade).OnComplete([b = engine::Handle<engine::Button>(btn)] {
    if (b) b->SetInteractable(true);
  });
}

// Reports the gain to analytics and adds the booster to the record. A hammer is reported as
// "Type:Hammer"; None is spelled out here because DropName returns an empty string for it.
void DailyBonusDlg::GetGoods(DropType type, int32_t goodsNum) {
  const std::string name = std::string("Type:") + (type == DropType::None ? "None" : DropName(type));
  AnalyticsEvents::SendResourceEvent(analytics::ResourceFlow::Source, name, static_cast<float>(goodsNum), name, name);
  RewardInfo::AddBooster(UserDataManager::Instance(), type, goodsNum);
}

// Flies a copy and leaves the original in its cell. The copy is placed under the dialog's parent
// when there is one, so it is not a child of the dialog and does not depend on it staying open.
// The source's transform must be a RectTransform, as the cast is unchecked.
void DailyBonusDlg::FlyCopy(const engine::Image& look, const engine::Handle<engine::GameObject>& mid,
                            const engine::Handle<engine::GameObject>& end, std::function<void()> arrived) {
  engine::Transform* parent = transform().parent();
  if (parent == nullptr) parent = &transform();
  const auto& lookRect = static_cast<const engine::RectTransform&>(look.transform());
  engine::RectTransform& icon = UiShapes::Place("Fly" + look.gameObject().name(), *parent, lookRect.sizeDelta(), {0, 0});
  engine::Image& copy = icon.gameObject().AddComponent<engine::Image>();
  copy.SetSprite(look.sprite());
  // Alpha is forced to 1 because the source may still be fading in when the claim is made.
  copy.SetColor({look.color().r, look.color().g, look.color().b, 1.0f});
  // The trail, a softer shape behind the icon.
  engine::RectTransform& tail = UiShapes::Place("tailEffect", icon, lookRect.sizeDelta() * 0.7f, {-18, -18});
  UiShapes::Fill(tail, kTrail);
  tail.SetAsFirstSibling();
  const engine::Vector3 from = look.transform().position();
  // Place puts the copy at its parent's anchor, so it is moved to the source's position before the
  // path starts.
  icon.SetPosition(from);
  const engine::Vector3 to = end ? end->transform().position() : from;
  // Without a middle marker the path goes through the midpoint; without an end marker it ends
  // where it began, and the callback still runs.
  const engine::Vector3 via = mid ? mid->transform().position() : (from + to) * 0.5f;
  const engine::Handle<engine::GameObject> flying(&icon.gameObject());
  tween::DOPath(icon, {from, via, to}, kFlightSeconds, tween::PathType::CatmullRom, 10)
      ->OnComplete([flying, arrived = std::move(arrived)] {
        // The callback comes first, so the target reacts at the moment the icon reaches it; then
        // the copy is removed, if it still exists.
        if (arrived) arrived();
        if (engine::GameObject* go = flying.get()) engine::Object::Destroy(go);
      });
}

// Moves the two markers so that the path ends on the target's present position. Without a target
// or one of the markers nothing is changed. Call it before FlyCopy, which reads the markers once.
void DailyBonusDlg::AimAt(const engine::Image& look, const engine::Handle<engine::GameObject>& mid,
                          const engine::Handle<engine::GameObject>& end, const engine::Component* target) {
  if (target == nullptr || !mid || !end) return;
  const engine::Vector3 from = look.transform().position();
  const engine::Vector3 to = target->transform().position();
  end->transform().SetPosition(to);
  // A gentle curve to one side of the straight line.
  const engine::Vector3 d = to - from;
  // The offset is a quarter of the distance, at right angles to the line: from (0, 0) to (4, 8)
  // the midpoint (2, 4) moves by (-2, 1) to (0, 5).
  mid->transform().SetPosition((from + to) * 0.5f + engine::Vector3{-d.y * 0.25f, d.x * 0.25f, 0.0f});
}

// The delayed callback finds the dialog through Instance() and captures nothing, so it just
// returns if the dialog is gone by then.
void DailyBonusDlg::FlyLife() {
  Timer::Schedule(nullptr, kLifeFlightDelay, [] {
    DailyBonusDlg* dialog = DailyBonusDlg::Instance();
    if (dialog == nullptr || !dialog->lifeImage) return;
    CastleSceneUIManager* castle = CastleSceneUIManager::Instance();
    dialog->AimAt(*dialog->lifeImage, dialog->lifeMoveMidPos, dialog->lifeMoveEndPos,
                  castle ? castle->lifeImage.get() : nullptr);
    dialog->FlyCopy(*dialog->lifeImage, dialog->lifeMoveMidPos, dialog->lifeMoveEndPos, [] {
      if (CastleSceneUIManager* castle = CastleSceneUIManager::Instance()) castle->LifeImageScale();
    });
  });
}

// Performs the claim in full, record first and animations after, so the reward does not depend on
// the flights finishing.
void DailyBonusDlg::QuitBtnClick() {
  // One claim per showing, whichever of the button and the back key comes first.
  if (!today_) return;
  AnalyticsEvents::SendEvent("ReceiveDailyBonus");
  PlayEffect("scroll_collect");
  UserDataManager& records = UserDataManager::Instance();
  GetGoods(*today_, 1);
  // Emptying today_ is what blocks a second claim, so it has to follow GetGoods, which still needs
  // the value.
  today_.reset();
  // The list already includes today's booster, so raising the level by one keeps it equal to the
  // list's length, as Show expects.
  records.UpdateDailyBonuseArray(dropArrayUser);
  records.AddDailyBonusLevel(1);
  // With today's date stored, Check answers No for the rest of the day.
  records.userData().PreGetDailyBonusTime2 = DayStamp::Today().Text();
  records.TrackChange("PreGetDailyBonusTime2");
  // The last day adds the unlimited lives and empties the streak, so the next claim is day 1
  // again. Bounouslevel is left alone, as the cell lookup below still needs it.
  if (Bounouslevel == kDays) {
    UnlimitedLifeUtility::GrantSeconds(records, kDaySevenLifeSeconds);
    FlyLife();
    records.SetDailyBonuseLevel(0);
    records.UpdateDailyBonuseArray({});
  }
  // Saved after the streak reset, so one save holds the booster, the date and the new streak
  // together.
  records.Save(true);
  if (const auto& item = itemArray[static_cast<std::size_t>(Bounouslevel - 1)]) item->ShowSelectEffect();
  StartCoroutine(CloseLater());
}

// The delay leaves the dialog on screen while the claimed cell flashes and its booster sets off.
engine::Routine DailyBonusDlg::CloseLater() {
  co_await engine::WaitForSeconds{kCloseDelay};
  Close(true);
}

// The back key claims the bonus just as the button does; it does not dismiss the dialog without a
// reward.
void DailyBonusDlg::PressEsc(MessageDispatcherType, const BusMessage&) { QuitBtnClick(); }

void DailyBonusDlg::Close(bool) {
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::DailyBonusDlg, true, true);
  }
}

// Returns true only when it has asked the dialog manager to open the bonus. It needs the castle
// scene, a progress of at least 20, a finished plot and no scene change waiting.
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
  // An empty text date is filled once from the tick value; from then on the text is what decides.
  if (record.PreGetDailyBonusTime2.empty()) {
    record.PreGetDailyBonusTime2 = engine::WallClock::Format(
        static_cast<int64_t>(record.PreGetDailyBonusTime.Ticks()), DayStamp::Pattern);
    records.TrackChange("PreGetDailyBonusTime2");
  }
  std::optional<DayStamp> last = DayStamp::Parse(record.PreGetDailyBonusTime2);
  if (!last) {
    engine::Debug::LogError("DailyBonusDlg: the last daily bonus date \"" + record.PreGetDailyBonusTime2 +
                            "\" is unreadable; the streak starts again");
    // The earliest date makes Check answer Restart, so an unreadable record costs the player the
    // streak but not today's bonus.
    last = DayStamp{1, 1, 1};
  }
  const Due due = Check(*last, today);
  if (due == Due::No) return false;
  // A missed day empties the streak before the dialog opens, so Show finds an empty list and
  // starts at day 1.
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
