// The win screen.
#include "levelui/GameWinDlg.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/app/ActionUpdate.h"
#include "core/assets/AudioManager.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/config/DemoConfig.h"
#include "core/types/GameMode.h"
#include "core/app/GlobalVariables.h"
#include "core/config/PlayGameData.h"
#include "core/assets/PoolManager.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/app/Timer.h"
#include "core/ui/UiShapes.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "engine/animation/Animator.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/loop/WallClock.h"
#include "legacy/StrovikAdManager.h"
#include "level/GameLogic/GameLogic.h"
#include "levelui/GameSceneUIManager.h"
#include "progression/LifeManager.h"
#include "tween/Easing.h"
#include "tween/TransformTweens.h"
#include "tween/Tweens.h"
#include "tween/UiTweens.h"

namespace game {

namespace {

// Builds the win screen, fills it with what the level earned, and flies coins and scrolls into the
// player's totals before returning to the castle scene. RegisterPrefab makes Build and the flying
// pieces available, and Build wires the widgets that the other methods use. Show works out the
// amounts, prepares the scroll pieces and opens isCanCollect after a delay. A tap or Esc then
// reaches StartCollect, which starts the coin and scroll steps side by side; the coin step is the
// one that leads to BtnCloseClicked. Delayed work holds the dialog by handle, since it may be gone
// by then.
constexpr engine::Color kGold{0.98f, 0.76f, 0.18f, 1.0f};
constexpr const char* kCoinPicture = "Textures/Elements2/icon-01jinbi";
constexpr const char* kScrollPicture = "Textures/UI/juanzhou";
constexpr const char* kBankPicture = "Textures/RoleHead/Cat";
constexpr const char* kHeartPicture = "Textures/Elements2/heart";
constexpr engine::Color kScroll{0.93f, 0.87f, 0.70f, 1.0f};
constexpr engine::Color kHeart{0.90f, 0.22f, 0.30f, 1.0f};
constexpr engine::Color kLoss{0.90f, 0.20f, 0.20f, 1.0f};
constexpr const char* kScrollEffect = "Effect/Eff/UI/eff_ui_juanzouBguang_L";
constexpr float kTextFadeTime = 1.5f;
// The collect button stays off while a reward video would be playing.
constexpr float kCollectAgainAfterVideo = 3.0f;
// Seconds until the music that Show turned down returns to full volume.
constexpr float kMusicBackAfter = 3.35f;


void SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

void SetNumber(const engine::Handle<engine::Text>& text, int64_t value) {
  if (text) text->SetText(std::to_string(value));
}

// The total labels serve as their own counters: each landing reads the number back and adds to it.
// A missing label or a text that does not start with a number counts as 0.
int64_t NumberOf(const engine::Handle<engine::Text>& text) {
  if (!text) return 0;
  try {
    return std::stoll(text->text());
  } catch (const std::exception&) {
    return 0;
  }
}

// A drawn icon; its colour stands in where the picture is missing.
void Icon(engine::RectTransform& rect, const char* picture, engine::Color withoutFile) {
  DialogLook::ShowPicture(UiShapes::Fill(rect, withoutFile), engine::Resources::LoadSprite(picture), withoutFile);
}

// An invisible marker; the flights read its position as the middle of their path.
engine::RectTransform& Point(const std::string& name, engine::Transform& parent, engine::Vector2 at) {
  return UiShapes::Place(name, parent, {10.0f, 10.0f}, at);
}

// A flying piece of the win screen: a small coin or scroll on the interface.
engine::GameObject& BuildPiece(engine::Transform& parent, const std::string& name, const char* picture,
                               engine::Color color) {
  engine::RectTransform& piece = UiShapes::Place(name, parent, {30.0f, 30.0f}, {0, 0});
  Icon(piece, picture, color);
  return piece.gameObject();
}

}  // namespace

void GameWinDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::GameWinDlg), &Build);
  // The pieces fly over the interface; the pools take these looks over their stand-ins.
  engine::Prefabs::Register("Effect/Eff/UI/eff_ui_jinbi2", [](engine::Transform& parent) -> engine::GameObject& {
    return BuildPiece(parent, "eff_ui_jinbi2", kCoinPicture, kGold);
  });
  engine::Prefabs::Register("Effect/Eff/UI/eff_ui_juanzoutuowei", [](engine::Transform& parent) -> engine::GameObject& {
    return BuildPiece(parent, "eff_ui_juanzoutuowei", kScrollPicture, kScroll);
  });
  // An effect already registered under this path is kept. Otherwise an empty object takes its
  // place, so that Show has something to instantiate.
  if (!engine::Prefabs::Exists(kScrollEffect)) {
    engine::Prefabs::Register(kScrollEffect, [](engine::Transform& parent) -> engine::GameObject& {
      return engine::GameObject::Create("eff_ui_juanzouBguang_L", &parent);
    });
  }
}

engine::GameObject& GameWinDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::GameWinDlg);
  GameWinDlg& dialog = look.AddDialog<GameWinDlg>();
  DialogLook::Localize(look.title(), "GameWinDlg_Title");
  engine::GameObject& disable = look.title().gameObject();
  // The title is hidden when a tournament is lost.
  dialog.disableOnTournamentLoseObject = &disable;

  // The rewards: a coin and a scroll with the amounts won.
  engine::RectTransform& rewards = look.AddRow("Rewards", 170.0f);
  engine::RectTransform& coinStart = UiShapes::Place("CoinStart", rewards, {110.0f, 110.0f}, {-200.0f, 20.0f});
  Icon(coinStart, kCoinPicture, kGold);
  // The coin icon is also the place where the flying coins start.
  dialog.coinStartPos = &coinStart;
  dialog.coinNumText = &UiShapes::Label(UiShapes::Place("coinNumText", rewards, {220.0f, 60.0f}, {-200.0f, -60.0f}),
                                        48, DialogLook::kBodyText);
  engine::RectTransform& scrollStart = UiShapes::Place("ScrollStart", rewards, {110.0f, 110.0f}, {200.0f, 20.0f});
  Icon(scrollStart, kScrollPicture, kScroll);
  dialog.scrollStartPos = &scrollStart;
  dialog.scrollNumText = &UiShapes::Label(UiShapes::Place("scrollNumText", rewards, {220.0f, 60.0f}, {200.0f, -60.0f}),
                                          48, DialogLook::kBodyText);

  // The piggy bank's share of the coins.
  engine::RectTransform& bank = look.AddRow("Bank", 80.0f);
  engine::RectTransform& cat = UiShapes::Place("Cat", bank, {70.0f, 70.0f}, {-60.0f, 0.0f});
  Icon(cat, kBankPicture, DialogLook::kSecondary);
  dialog.Cat = &cat.gameObject();
  dialog.CatText = &UiShapes::Label(UiShapes::Place("CatText", cat, {160.0f, 60.0f}, {120.0f, 0.0f}), 40,
                                    DialogLook::kBodyText);

  // The player's totals, where the pieces land.
  engine::RectTransform& totals = look.AddRow("Totals", 110.0f);
  engine::RectTransform& gold = UiShapes::Place("GoldIcon", totals, {80.0f, 80.0f}, {-260.0f, 0.0f});
  Icon(gold, kCoinPicture, kGold);
  // One icon has two roles: coins land on it as coinEndPos, and it bounces as GoldIcon at each
  // landing. The scroll icon below is set up the same way.
  dialog.GoldIcon = &gold;
  dialog.coinEndPos = &gold;
  dialog.coinNumTipText = &UiShapes::Label(UiShapes::Place("coinNumTipText", totals, {220.0f, 70.0f}, {-110.0f, 0.0f}),
                                           48, DialogLook::kBodyText);
  engine::RectTransform& scrollIcon = UiShapes::Place("ScrollIcn", totals, {80.0f, 80.0f}, {100.0f, 0.0f});
  Icon(scrollIcon, kScrollPicture, kScroll);
  dialog.ScrollIcn = &scrollIcon;
  dialog.scrollEndPos = &scrollIcon;
  dialog.scrollNumTipText = &UiShapes::Label(
      UiShapes::Place("scrollNumTipText", totals, {200.0f, 70.0f}, {250.0f, 0.0f}), 48, DialogLook::kBodyText);
  // On the full-screen root, outside the laid-out panel, so the paths bow out to the sides.
  dialog.coinMidPoint = &Point("coinMidPoint", look.root().transform(), {-420.0f, 170.0f});
  dialog.scrollMidPoint = &Point("scrollMidPoint", look.root().transform(), {420.0f, 170.0f});

  // The life line.
  engine::RectTransform& life = look.AddRow("Life", 90.0f);
  engine::RectTransform& heart = UiShapes::Place("Heart", life, {76.0f, 70.0f}, {-150.0f, 0.0f});
  Icon(heart, kHeartPicture, kHeart);
  dialog.LiftNum = &UiShapes::Label(UiShapes::Place("LiftNum", heart, {76.0f, 70.0f}, {0, 0}), 40,
                                    DialogLook::kButtonText);
  // Lies exactly over the life number inside the heart; UpdateLifeLine shows the sign and empties
  // the number, or the reverse.
  engine::RectTransform& unlimited = UiShapes::Place("UnLimited", heart, {76.0f, 70.0f}, {0, 0});
  UiShapes::Label(unlimited, 44, DialogLook::kButtonText).SetText("∞");
  dialog.UnLimited = &unlimited.gameObject();
  dialog.LifeTime = &UiShapes::Label(UiShapes::Place("LifeTime", life, {260.0f, 70.0f}, {60.0f, 0.0f}), 44,
                                     DialogLook::kBodyText);

  // The tournament result.
  engine::RectTransform& tournament = look.AddRow("Tournament", 90.0f);
  TextLabel& score = UiShapes::Label(UiShapes::Place("tournamentScoreText", tournament, {400.0f, 80.0f}, {0, 0}), 56,
                                     DialogLook::kBodyText);
  dialog.tournamentScoreText = &score;
  LocalizationText& winTip = DialogLook::Localize(look.AddText(""), "GameWinDlg_TournamentWin");
  dialog.tournamentTipObject = &winTip.gameObject();
  LocalizationText& loseTip = DialogLook::Localize(look.AddText(""), "GameWinDlg_TournamentLose");
  dialog.tournamentLoseTipObject = &loseTip.gameObject();

  LocalizationText& hint = DialogLook::Localize(look.AddText("", TextRole::Note), "GameWinDlg_TapToCollect");
  // Holds the hint to tap, which Show hides in a tournament.
  dialog.btnParent = &hint.gameObject();

  engine::GameObject& fireBall = engine::GameObject::Create("FireBall", &look.panel());
  // Hidden until the second timer in Show switches it on.
  fireBall.SetActive(false);
  dialog.FireBall = &fireBall;
  engine::RectTransform& doubleReward = UiShapes::Place("DoubleReward", look.buttonRow(), {10.0f, 10.0f}, {0, 0});
  dialog.DoubleReward = &doubleReward.gameObject().AddComponent<engine::CanvasGroup>();
  doubleReward.gameObject().SetActive(false);
  // The listeners keep a handle instead of a reference, so a click after the dialog is destroyed
  // does nothing.
  const engine::Handle<GameWinDlg> handle(dialog);
  doubleReward.gameObject().AddComponent<engine::Button>().onClick.AddListener([handle] {
    if (handle) handle->ClickDoubleReward();
  });

  // A tap anywhere on the screen collects.
  engine::RectTransform& tapArea = UiShapes::Rect("TapArea", look.root().transform());
  UiShapes::Stretch(tapArea);
  // Filled images take no touches by default; this one is the target of the tap.
  UiShapes::Fill(tapArea, engine::Color::clear()).SetRaycastTarget(true);
  tapArea.gameObject().AddComponent<engine::Button>().onClick.AddListener([handle] {
    // Early and repeated taps are harmless here because StartCollect checks isCanCollect itself.
    if (handle) handle->StartCollect();
  });
  return look.root();
}

void GameWinDlg::Awake() {
  BaseDialog::Awake();
  ClaimInstance();
}

void GameWinDlg::Show(const std::any& obj) {
  // The last collection switched the animator off; switching it on rewinds it to hidden, so it
  // has to be on before the show's trigger, or the screen stays invisible until a tap.
  if (anim) anim->SetEnabled(true);
  BaseDialog::Show(obj);
  // The same dialog can be shown again; left true from the last time, this flag would make
  // BtnCloseClicked return at once.
  closing_ = false;
  const bool tournament = GlobalVariables::CurrentGameMode == GameMode::Tournament;
  // The loss flag counts only in tournament mode, so a leftover value cannot hide the title after
  // a normal level.
  const bool lost = tournament && GlobalVariables::TournamentIsLoseResult;
  if (tournamentScoreText) tournamentScoreText->gameObject().SetActive(tournament);
  if (tournament) ShowTournamentResult(lost);
  SetActive(tournamentTipObject.get(), tournament && !lost);
  SetActive(tournamentLoseTipObject.get(), lost);
  SetActive(disableOnTournamentLoseObject.get(), !lost);
  if (tournamentResultReaction) tournamentResultReaction->gameObject().SetActive(tournament);
  SetActive(btnParent.get(), !tournament);
  SetActive(Cat.get(), !tournament && UserDataManager::Instance().GetIsBanking());
  // The last collection faded these two labels to transparent, so their colour is restored for the
  // new amounts.
  if (CatText) CatText->SetColor(DialogLook::kBodyText);
  if (coinNumText) coinNumText->SetColor(DialogLook::kBodyText);
  // Blocks collecting until the timer at the end of Show opens it.
  isCanCollect = false;

  if (UpdateManager* loop = UpdateManager::Instance()) {
    loop->ClearLoopData();
    loop->PlayGame();
  }
  // This build has no reward videos, so the double reward is never offered.
  if (engine::CanvasGroup* offer = DoubleReward.get()) {
    offer->SetAlpha(0.0f);
    offer->SetInteractable(false);
    offer->gameObject().SetActive(false);
  }

  if (AudioManager* audio = AudioManager::Instance()) {
    audio->ChangeMusicVolume(0.1f);
    if (!lost) audio->PlayAudioEffect("music_game_reward", false, 1.0f);
    Timer::Schedule(nullptr, kMusicBackAfter, [] {
      // The manager is looked up again when the timer fires, because it may no longer exist after
      // the wait.
      if (AudioManager* a = AudioManager::Instance()) a->ChangeMusicVolume(1.0f, 1.0f);
    });
  }

  const GameLogic* logic = GameLogic::Instance();
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  UserDataManager& records = UserDataManager::Instance();
  getCoinNum = 0;
  getScrollNum = 0;
  if (!tournament && logic != nullptr) {
    // Coins won are the difference from the start of the level: 500 at the start and 620 now give
    // 120. The wallet already holds them, so the flight only changes what the labels show.
    getCoinNum = records.GetCoin() - logic->initCoinsNum;
    // Computed from the bank's value at the start of the level, so showing the dialog twice does
    // not add the share twice. With a multiple of 2, 120 coins add 240.
    if (getCoinNum > 0) records.SetBankNum(logic->initBankNum + getCoinNum * tuning.BankSaleMultiple);
    if (const GameSceneUIManager* display = GameSceneUIManager::Instance()) getScrollNum = display->GetCollectBookNum();
  }

  // The effect from an earlier showing is removed first, or the two would lie over each other.
  if (engine::GameObject* old = scroll.get()) engine::Object::Destroy(old);
  if (engine::GameObject* effect = engine::Prefabs::Instantiate(kScrollEffect, &transform())) {
    effect->transform().SetLocalPosition({0.0f, -27.5f, 0.0f});
    effect->transform().SetLocalScale({1.0f, 1.0f, 0.0f});
    effect->SetActive(!tournament);
    scroll = effect;
  }

  if (coinStartPos) coinStartPos->gameObject().SetActive(!tournament && getCoinNum > 0);
  // The totals start from the values before the level, and the landing pieces raise them: 500
  // becomes 620 once 120 coins have arrived.
  SetNumber(coinNumTipText, logic != nullptr ? logic->initCoinsNum : records.GetCoin());
  SetNumber(scrollNumTipText, tournament || logic == nullptr ? 0 : logic->initScrollNum);
  SetNumber(scrollNumText, getScrollNum);
  SetNumber(coinNumText, getCoinNum);
  // Widened before multiplying, so a large amount does not overflow 32 bits.
  SetNumber(CatText, static_cast<int64_t>(getCoinNum) * tuning.BankSaleMultiple);
  for (engine::Component* part : std::initializer_list<engine::Component*>{
           GoldIcon.get(), ScrollIcn.get(), coinNumText.get(), scrollNumText.get(), coinNumTipText.get(),
           scrollNumTipText.get(), scrollStartPos.get()}) {
    if (part != nullptr) part->gameObject().SetActive(!tournament);
  }

  if (!tournament) {
    // Grows the icon to 1.3 and back in 0.2 seconds. A missing icon gives null, which Bounce
    // accepts.
    auto makeBounce = [](engine::Transform* icon) -> std::shared_ptr<tween::Sequence> {
      if (icon == nullptr) return nullptr;
      auto bounce = tween::MakeSequence();
      bounce->Append(tween::DOScale(*icon, {1.3f, 1.3f, 1.3f}, 0.1f));
      bounce->Append(tween::DOScale(*icon, {1, 1, 1}, 0.1f));
      // The sequence has to survive its own end, because Bounce restarts it for each landing
      // piece; the pause keeps it still until the first one.
      bounce->SetAutoKill(tween::AutoKill::Off);
      bounce->Pause();
      return bounce;
    };
    goldBounce_ = makeBounce(GoldIcon.get());
    scrollBounce_ = makeBounce(ScrollIcn.get());
  }

  scrollFly.clear();
  // One piece per scroll is made ahead and stacked on the start icon; StartScrollStep later sends
  // them off in this order.
  for (int32_t i = 0; i < getScrollNum; ++i) {
    engine::GameObject* piece = PoolManager::Ins().SpawnEffect(kScrollPool, &transform(), true);
    // A failed spawn is skipped, so scrollFly can be shorter than getScrollNum; StartScrollStep
    // checks the index for this reason.
    if (piece == nullptr) continue;
    piece->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
    if (scrollStartPos) piece->transform().SetPosition(scrollStartPos->position());
    scrollFly.emplace_back(piece);
  }

  const engine::Handle<GameWinDlg> self(this);
  Timer::Schedule(nullptr, kCollectAfter, [self] {
    if (GameWinDlg* dialog = self.get()) dialog->isCanCollect = true;
    // Started from inside the first timer, so the two delays add up and the fire ball appears
    // after collecting has opened.
    Timer::Schedule(nullptr, kFireBallAfter, [self] {
      if (GameWinDlg* dialog = self.get()) SetActive(dialog->FireBall.get(), true);
    });
  });
}

// Show switches the score label on for a tournament before calling this, so a loss can switch it
// off again here; the reverse order would bring it back.
void GameWinDlg::ShowTournamentResult(bool lost) {
  engine::Text* score = tournamentScoreText.get();
  if (score == nullptr) return;
  score->SetText("...");
  score->SetColor(lost ? kLoss : engine::Color::white());
  if (lost) {
    // No loss was submitted in this build, so there is no penalty to show.
    score->gameObject().SetActive(false);
    return;
  }
  DebugUtils::LogError(DebugType::NetWork, "Tournament win result was not submitted before GameWinDlg opened.");
  score->SetText("+0");
}

void GameWinDlg::Update() { UpdateLifeLine(); }

void GameWinDlg::UpdateLifeLine() {
  const UserData& record = UserDataManager::Instance().userData();
  // Stays -1 when there is nothing to count down, which is the case at 5 or more lives without
  // unlimited life.
  int64_t remaining = -1;
  if (record.unlimitedLife) {
    SetActive(UnLimited.get(), true);
    if (LiftNum) LiftNum->SetText("");
    // Start plus length minus now: a start at 1000 with a length of 600 leaves 400 seconds at
    // 1200.
    remaining = record.unlimitedLifeStartTM + record.unlimitedLifeTM - engine::WallClock::UnixSeconds();
  } else {
    if (LiftNum) LiftNum->SetText(std::to_string(record.life));
    SetActive(UnLimited.get(), false);
    if (record.life < 5) {
      // -1 means that no countdown has a start time; the timer label keeps its last text.
      if (record.lifeConsumeTime == -1) return;
      // A life takes 1800 seconds from the consume time: 600 seconds after it, 1200 remain. This
      // time is measured with LocalSeconds, while unlimited life uses the Unix clock, so the two
      // must not be mixed.
      remaining = record.lifeConsumeTime + 1800 - LifeManager::LocalSeconds();
    }
  }
  if (LifeTime) LifeTime->SetText(LifeManager::TimerText(remaining));
}

// Esc collects like a tap and is held back by the same isCanCollect check.
void GameWinDlg::PressEsc(MessageDispatcherType, const BusMessage&) { StartCollect(); }

void GameWinDlg::Bounce(const std::shared_ptr<tween::Sequence>& bounce) {
  // Plays from the beginning even if the last bounce is still running, so landings in quick
  // succession each show.
  if (bounce) bounce->Restart();
}

void GameWinDlg::StartCollect() {
  if (!isCanCollect) return;
  engine::Debug::Log("GameWinDlg: collecting");
  if (anim) anim->SetEnabled(false);
  // Cleared before the flights start; a second tap would otherwise launch them again and count the
  // coins twice in the label.
  isCanCollect = false;
  if (coinNumText) tween::DOFade(*coinNumText, 0.0f, kTextFadeTime);
  if (CatText) tween::DOFade(*CatText, 0.0f, kTextFadeTime);
  if (Cat) {
    // The label beside the cat is a separate graphic, which is why it has its own fade above.
    if (auto* image = Cat->GetComponent<engine::Image>()) tween::DOFade(*image, 0.0f, kTextFadeTime);
  }
  if (coinStartPos) {
    if (auto* image = coinStartPos->GetComponent<engine::Image>()) image->SetColor(engine::Color::clear());
  }
  StartCoinStep();
  StartScrollStep();
}

void GameWinDlg::StartCoinStep() {
  const DemoConfig& tuning = PlayGameData::Instance().gameConfig;
  // At least 1, since the piece count below divides by it.
  const int32_t each = std::max(tuning.OneCoinNum, 1);
  const int32_t total = std::max(getCoinNum, 0);
  // Rounds up so that a remainder gets its own piece: 23 coins at 10 each give (23 + 9) / 10 = 3.
  const int32_t pieces = (total + each - 1) / each;
  const float flyTime = tuning.WinCoinFlyTime;
  const engine::Handle<GameWinDlg> self(this);
  // Waits slightly longer than one flight, so the last coin has landed and been counted before the
  // screen closes.
  auto leave = [self, flyTime] {
    Timer::Schedule(nullptr, flyTime + 0.1f, [self] {
      if (GameWinDlg* dialog = self.get()) dialog->BtnCloseClicked();
    });
  };
  // With no coins won, as in a tournament, there is nothing to fly, but the screen still has to
  // leave.
  if (pieces == 0) {
    leave();
    return;
  }
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  struct Flight {
    int32_t sent = 0;
    float clock = 0.0f;
  };
  // Runs once per frame with its own Flight state; returning true ends it, which also happens when
  // the dialog is gone.
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>(
      [self, flight = Flight{}, pieces, each, total, flyTime, leave](float dt) mutable {
        GameWinDlg* dialog = self.get();
        if (dialog == nullptr) return true;
        // The first coin leaves at once because nothing has been sent yet; later ones wait until
        // the clock has reached the interval.
        if (flight.sent > 0 && flight.clock < kCoinInterval) {
          flight.clock += dt;
          return false;
        }
        flight.clock = 0.0f;
        const int32_t k = ++flight.sent;
        // The last piece carries the remainder: for 23 coins at 10 each the gains are 10, 10 and
        // 3, so the sum matches the amount won.
        const int32_t gain = std::min(each, total - (k - 1) * each);
        engine::GameObject* piece = PoolManager::Ins().SpawnEffect(kCoinPool, &dialog->transform(), true);
        // Without a piece or one of the path points nothing is seen flying, but the timer below
        // still counts the gain.
        if (piece != nullptr && dialog->coinStartPos && dialog->coinMidPoint && dialog->coinEndPos) {
          piece->transform().SetLocalScale({1.85f, 1.85f, 1.85f});
          piece->transform().SetPosition(dialog->coinStartPos->position());
          tween::DOPath(piece->transform(), {dialog->coinMidPoint->position(), dialog->coinEndPos->position()},
                        flyTime, tween::PathType::CatmullRom)
              ->SetEase(tween::Ease::InQuad);
        }
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("coin_fly", false, 1.0f);
        Timer::Schedule(nullptr, flyTime, [self, gain, landed = engine::Handle<engine::GameObject>(piece)] {
          // The piece goes back to its pool before the dialog is checked, so it is returned even
          // if the dialog is gone.
          if (engine::GameObject* p = landed.get()) PoolManager::Ins().DeSpawnEffect(p, 0.0f, nullptr);
          GameWinDlg* d = self.get();
          if (d == nullptr) return;
          if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("coin_collect", false, 1.0f);
          SetNumber(d->coinNumTipText, NumberOf(d->coinNumTipText) + gain);
          d->Bounce(d->goldBounce_);
        });
        if (k < pieces) return false;
        // Called in the frame that sends the last coin, so the closing delay runs from that
        // moment.
        leave();
        return true;
      }));
}

void GameWinDlg::StartScrollStep() {
  const float flyTime = PlayGameData::Instance().gameConfig.WinScrollFlyTime;
  const int32_t pieces = getScrollNum;
  // Nothing more is needed without scrolls, because closing is scheduled by the coin step.
  if (pieces <= 0) return;
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  const engine::Handle<GameWinDlg> self(this);
  struct Flight {
    int32_t sent = 0;
    float clock = 0.0f;
  };
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([self, flight = Flight{}, pieces, flyTime](float dt) mutable {
    GameWinDlg* dialog = self.get();
    if (dialog == nullptr) return true;
    if (flight.sent > 0 && flight.clock < kScrollInterval) {
      flight.clock += dt;
      return false;
    }
    flight.clock = 0.0f;
    const int32_t k = ++flight.sent;
    // The won amount counts down as scrolls leave, while the total counts up as they land: with 3
    // scrolls the label reads 2 after the first departure.
    SetNumber(dialog->scrollNumText, std::max(pieces - k, 0));
    // k starts at 1 and the list at 0, hence k - 1. Past the end of the list the scroll is still
    // counted, just without a visible piece.
    engine::GameObject* piece = static_cast<std::size_t>(k - 1) < dialog->scrollFly.size()
                                    ? dialog->scrollFly[static_cast<std::size_t>(k - 1)].get()
                                    : nullptr;
    if (piece != nullptr && dialog->scrollMidPoint && dialog->scrollEndPos) {
      // Shrinks from the 1.6 set in Show while flying, over the same time as the path.
      tween::DOScale(piece->transform(), {0.66f, 0.66f, 0.66f}, flyTime);
      tween::DOPath(piece->transform(), {dialog->scrollMidPoint->position(), dialog->scrollEndPos->position()}, flyTime,
                    tween::PathType::CatmullRom)
          ->SetEase(tween::Ease::InQuad);
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("scroll_fly", false, 1.0f);
    // Each landing adds exactly one, since there is one piece per scroll, unlike the coins, where
    // a piece can stand for several.
    Timer::Schedule(nullptr, flyTime, [self, landed = engine::Handle<engine::GameObject>(piece)] {
      if (engine::GameObject* p = landed.get()) PoolManager::Ins().DeSpawnEffect(p, 0.0f, nullptr);
      GameWinDlg* d = self.get();
      if (d == nullptr) return;
      if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudioEffect("scroll_collect", false, 1.0f);
      SetNumber(d->scrollNumTipText, NumberOf(d->scrollNumTipText) + 1);
      d->Bounce(d->scrollBounce_);
    });
    return k >= pieces;
  }));
}

void GameWinDlg::ClickDoubleReward() {
  if (!StrovikAdManager::IsRewardVideoLoaded()) return;
  // Taps must not collect while the video is up; the timer below opens collecting again.
  isCanCollect = false;
  AnalyticsEvents::SendEvent("ShowVideoType", {{"ShowVideo", "InGameWin"}});
  StrovikAdManager::ShowRewardVideo();
  Timer::Schedule(this, kCollectAgainAfterVideo, [self = engine::Handle<GameWinDlg>(this)] {
    if (GameWinDlg* dialog = self.get()) dialog->isCanCollect = true;
  });
}

void GameWinDlg::WatchVideoFinish() {
  UserDataManager& records = UserDataManager::Instance();
  records.userData().watchVideoTimeTodayInGameWin += 1;
  records.TrackChange("watchVideoTimeTodayInGameWin");
  if (DoubleReward) DoubleReward->gameObject().SetActive(false);
  const int32_t multiple = PlayGameData::Instance().gameConfig.BankSaleMultiple;
  // Doubled before the labels and records below are written, as they all use the new amount.
  getCoinNum *= 2;
  SetNumber(coinNumText, getCoinNum);
  SetNumber(CatText, static_cast<int64_t>(getCoinNum) * multiple);
  if (const GameLogic* logic = GameLogic::Instance()) {
    // Set from the value at the start of the level, not added to the wallet, which already holds
    // the single reward: 500 at the start and 120 won give 740.
    records.SetCoin(logic->initCoinsNum + getCoinNum);
    records.SetBankNum(logic->initBankNum + getCoinNum * multiple);
  }
}

void GameWinDlg::BtnCloseClicked() {
  // Lets the scene change start once per showing, however many calls arrive; Show resets the flag.
  if (closing_) return;
  closing_ = true;
  // The tournament result is used up here, so the next win screen does not read it as a loss.
  GlobalVariables::TournamentIsLoseResult = false;
  GlobalVariables::TournamentScoreBeforeLose = 0;
  const engine::Handle<GameWinDlg> self(this);
  if (SceneTransManager* scenes = SceneTransManager::Instance()) {
    scenes->ChangeSceneWithEffect([self] {
      // The dialog is also being closed below, so it may be gone when this runs; the scene switch
      // goes ahead regardless.
      if (GameWinDlg* dialog = self.get()) {
        SetActive(dialog->FireBall.get(), false);
        if (engine::GameObject* effect = dialog->scroll.get()) engine::Object::Destroy(effect);
      }
      if (SceneTransManager* s = SceneTransManager::Instance()) s->TransToSwitch(SceneType::CastleScene);
    });
  } else {
    DebugUtils::LogError(DebugType::Other, "GameWinDlg: no scene switcher to return to the castle");
  }
  // Reached with or without a scene switcher, so the dialog does not stay open when there is none.
  Close(true);
}

void GameWinDlg::Close(bool isAnim) {
  // Closing goes through the dialog manager; without one the call does nothing.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CloseDialog(DialogType::GameWinDlg, isAnim, true);
}

}  // namespace game
