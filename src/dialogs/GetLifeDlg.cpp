// The lives dialog.
#include "dialogs/GetLifeDlg.h"

#include <memory>
#include <string>

#include "analytics/AnalyticsEvents.h"
#include "core/app/ActionUpdate.h"
#include "core/types/DialogType.h"
#include "core/config/GeneralConfig.h"
#include "core/text/LocalizationText.h"
#include "core/text/TextLabel.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/WallClock.h"
#include "progression/LifeManager.h"
#include "tween/TransformTweens.h"

namespace game {

namespace {

// Shows the lives held with a running countdown, and sells a full refill when none is left.
// ShowDetail picks texts and buttons from the user record; Update rewrites the countdown and calls
// ShowDetail when it runs out, and the lives service reaches the same method through the hook set
// in RegisterPrefab. A purchase changes and saves the record first, then masks the dialogs while
// CountHeartUp plays the count from a loop callback, which finally closes the dialog and lifts the
// mask.
constexpr float kHeartStepSeconds = 1.0f / 7.0f;
constexpr float kHeartCountSeconds = 1.0f;
constexpr float kPopSeconds = 0.13f;

void SetKey(const engine::Handle<LocalizationText>& line, const char* key) {
  if (!line) return;
  // The line must be switched on again here, because ShowDetail hides upContent when the lives are
  // full.
  line->gameObject().SetActive(true);
  line->SetKeyString(key);
}

// Takes null, so that callers can pass a handle's get() without testing it.
void SetActive(engine::Component* part, bool active) {
  if (part != nullptr) part->gameObject().SetActive(active);
}

}  // namespace

engine::GameObject& GetLifeDlg::Build(engine::Transform& parent) {
  DialogLook look(parent, DialogType::GetLifeDlg);
  GetLifeDlg& dialog = look.AddDialog<GetLifeDlg>();
  DialogLook::Localize(look.title(), "GetLifeDlg_Title");
  dialog.lifeImage = &look.AddIcon({160, 140});
  dialog.HeartNum = &look.AddText("");
  engine::GameObject& mark = engine::GameObject::Create("wuxian", &look.content());
  mark.SetActive(false);
  dialog.wuxian = &mark;
  engine::GameObject& effect = engine::GameObject::Create("lifeEffect", &look.content());
  effect.SetActive(false);
  dialog.lifeEffect = &effect;
  dialog.upContent = &DialogLook::Localize(look.AddText(""), "GetLifeDlg_TimeToNextLife");
  dialog.timeContent = &look.AddText(" ");
  dialog.downContent = &DialogLook::Localize(look.AddText(""), "GetLifeDlg_YouHaveLives");
  const engine::Handle<GetLifeDlg> handle(dialog);
  engine::Button& buy = look.AddButton("", ButtonStyle::Primary);
  DialogLook::Localize(*DialogLook::LabelOf(buy), "GetLifeDlg_Buy");
  buy.onClick.AddListener([handle] {
    if (handle) handle->BuyLifeBtnClicked();
  });
  dialog.buyLifeBtn = &buy;
  engine::Button& ask = look.AddButton("", ButtonStyle::Secondary);
  DialogLook::Localize(*DialogLook::LabelOf(ask), "GetLifeDlg_Ask");
  ask.onClick.AddListener([handle] {
    if (handle) handle->AskForLife();
  });
  dialog.askForLifeBtn = &ask;
  look.AddCloseButton().onClick.AddListener([handle] {
    if (handle) handle->Close(true);
  });
  return look.root();
}

void GetLifeDlg::RegisterPrefab() {
  engine::Prefabs::Register(DialogResourcePath(DialogType::GetLifeDlg), &GetLifeDlg::Build);
  LifeManager::refreshLifeDialog = [] {
    GetLifeDlg* dialog = Instance();
    // A dialog that is not active is skipped; its next Show calls ShowDetail anyway.
    if (dialog != nullptr && dialog->gameObject().activeInHierarchy()) dialog->ShowDetail();
  };
}

void GetLifeDlg::Awake() {
  BaseDialog::Awake();
  instance = this;
  if (lifeEffect) lifeEffect->SetActive(false);
}

void GetLifeDlg::Show(const std::any& obj) {
  BaseDialog::Show(obj);
  if (lifeEffect) lifeEffect->SetActive(true);
  ShowDetail();
}

void GetLifeDlg::ShowDetail() {
  const UserData& record = UserDataManager::Instance().userData();
  if (HeartNum) HeartNum->SetText(std::to_string(record.life));
  // Back to the plain number first: when unlimited lives end while the dialog is open, the mark
  // has to give way to the number again.
  if (wuxian) wuxian->SetActive(false);
  SetActive(HeartNum.get(), true);
  bool buyShown = false;
  // Unlimited lives win over the count. If LifeTotal were 5, then 1 to 4 lives would show both
  // lines, 5 or more would hide the upper line, and 0 would offer the purchase.
  if (record.unlimitedLife) {
    SetKey(upContent, "GetLifeDlg_UnlimitedLives");
    SetKey(downContent, "GetLifeDlg_YouHaveUnlimitedLives");
    SetActive(HeartNum.get(), false);
    if (wuxian) wuxian->SetActive(true);
  } else if (record.life > 0 && record.life < GeneralConfig::LifeTotal) {
    SetKey(upContent, "GetLifeDlg_TimeToNextLife");
    SetKey(downContent, "GetLifeDlg_YouHaveLives");
  } else if (record.life >= GeneralConfig::LifeTotal) {
    SetActive(upContent.get(), false);
    SetKey(downContent, "GetLifeDlg_YouHaveLives");
  } else {
    SetKey(upContent, "GetLifeDlg_TimeToNextLife");
    SetKey(downContent, "GetLifeDlg_AskOrBuyLives");
    buyShown = true;
  }
  SetActive(buyLifeBtn.get(), buyShown);
  if (!askForLifeBtn) return;
  engine::Transform& ask = askForLifeBtn->transform();
  engine::Vector3 place = ask.localPosition();
  if (buyShown && buyLifeBtn) {
    const engine::Vector3 buy = buyLifeBtn->transform().localPosition();
    // With both buttons shown, ask stands at the mirror place of buy: buy at x 150 puts ask at x
    // -150, at the same height. Alone, it goes to x 0.
    place = {-buy.x, buy.y, buy.z};
  } else {
    place.x = 0.0f;
  }
  ask.SetLocalPosition(place);
}

void GetLifeDlg::Update() {
  const UserData& record = UserDataManager::Instance().userData();
  int64_t remaining = 0;
  if (record.unlimitedLife) {
    // Start plus length minus now: a start of 1000, a length of 600 and a present time of 1450
    // leave 150 seconds. This branch reads WallClock while the recovery branch below reads
    // LifeManager::LocalSeconds, so the two cannot share one present time.
    remaining = record.unlimitedLifeStartTM + record.unlimitedLifeTM - engine::WallClock::UnixSeconds();
  } else if (record.life >= GeneralConfig::LifeTotal) {
    if (timeContent) timeContent->SetText(" ");
    return;
  } else if (record.lifeConsumeTime == -1) {
    // With -1 there is no start time to count from, so the line keeps the text it has.
    return;
  } else {
    remaining = record.lifeConsumeTime + GeneralConfig::LifeRecoverTime - LifeManager::LocalSeconds();
  }
  const std::string text = LifeManager::CountdownText(remaining);
  if (timeContent) timeContent->SetText(text.empty() ? " " : text);
  // An empty countdown text is taken as the end of the wait, and the record is read again for the
  // new state. Until the record changes, this repeats on each update.
  if (text.empty()) ShowDetail();
}

void GetLifeDlg::BuyLifeBtnClicked() {
  UserDataManager& records = UserDataManager::Instance();
  DialogManagerTemp* dialogs = DialogManagerTemp::Instance();
  // Too few coins leaves before anything is changed: the shop is opened with a source name chosen
  // by the active scene, and the record stays as it was. A balance equal to the cost is enough to
  // buy.
  if (records.GetCoin() < GeneralConfig::BuyFullLifeCost) {
    const bool inCastle = engine::SceneManager::GetActiveScene().name() == "CastleScene";
    if (dialogs != nullptr) {
      dialogs->OpenShopDlg(inCastle ? "BuyInGameSceneRetry" : "BuyInEnterGamePlay", DialogType::GetLifeDlg);
    }
    return;
  }
  records.SubtractCoin(GeneralConfig::BuyFullLifeCost);
  records.SetLife(GeneralConfig::LifeTotal);
  // Saved after both changes, so that this save holds the payment together with the refill.
  records.Save(true);
  const AnalyticsEvents::Attributes bought = {
      {"item", "RefillLife"}, {"amount", "1"}, {"price", std::to_string(GeneralConfig::BuyFullLifeCost)}};
  // The refill is used the moment it is bought, so both events carry the same attributes.
  AnalyticsEvents::SendEvent("butItem", bought);
  AnalyticsEvents::SendEvent("useItem", bought);
  AnalyticsEvents::SendNoGoldLevelOnce();
  if (timeContent) timeContent->SetText(" ");
  if (dialogs != nullptr) dialogs->MaskAllDlg();
  CountHeartUp();
}

void GetLifeDlg::CountHeartUp() {
  UpdateManager* loop = UpdateManager::Instance();
  if (loop == nullptr) return;
  struct Count {
    int step = 0;
    float sinceStep = 0.0f;
    float total = 0.0f;
  };
  // The counters are shared with the callback because it runs long after this method has returned;
  // locals captured by reference would be gone by then.
  auto count = std::make_shared<Count>();
  const engine::Handle<GetLifeDlg> handle(this);
  loop->AddNormalUpdateToManager(std::make_shared<ActionUpdate>([handle, count](float dt) {
    GetLifeDlg* dialog = handle.get();
    // Returning true ends the callback and false keeps it running, so a destroyed dialog stops its
    // own count.
    if (dialog == nullptr) return true;
    if (count->total > kHeartCountSeconds) {
      dialog->Close(true);
      if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) dialogs->CancelMaskAllDlg();
      return true;
    }
    count->total += dt;
    count->sinceStep += dt;
    // Once the count is complete, the time left before closing is spent redrawing from the record,
    // which has held the full lives since the purchase.
    if (count->step == GeneralConfig::LifeTotal) {
      dialog->ShowDetail();
    } else if (count->sinceStep > kHeartStepSeconds) {
      // Time beyond the step is dropped, not carried over. At 60 frames a second 8 frames give
      // 0.133 s, short of 1/7 s, so a step takes 9 frames, or 0.15 s. At that rate six steps fit
      // into the one second before the dialog closes, which matters if LifeTotal is raised.
      count->sinceStep = 0.0f;
      ++count->step;
      if (dialog->HeartNum) {
        dialog->HeartNum->SetText(std::to_string(count->step));
        engine::Transform& heart = dialog->HeartNum->transform();
        tween::DOScale(heart, 1.3f, kPopSeconds)->OnComplete([&heart] { tween::DOScale(heart, 1.0f, kPopSeconds); });
      }
    }
    return false;
  }));
}

void GetLifeDlg::Close(bool isAnim) {
  // With no manager the call does nothing and the dialog stays open.
  if (DialogManagerTemp* dialogs = DialogManagerTemp::Instance()) {
    dialogs->CloseDialog(DialogType::GetLifeDlg, isAnim, true);
  }
}

}  // namespace game
