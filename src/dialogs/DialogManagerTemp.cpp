// Opening, covering, bringing back and closing dialogs by kind.
#include "dialogs/DialogManagerTemp.h"

#include <algorithm>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "core/CastleScreen.h"
#include "core/CompositeFormat.h"
#include "core/DebugUtils.h"
#include "core/GeneralConfig.h"
#include "core/GeneralPopUpDlgData.h"
#include "core/GlobalVariables.h"
#include "core/MessageDispatcher.h"
#include "core/StoreFront.h"
#include "core/Timer.h"
#include "core/UIConfig.h"
#include "core/UserDataManager.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/QemraPhoneVerifyDlg.h"
#include "dialogs/RenameDlg.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/screens/ProfileDlg.h"
#include "online/services/NakamaAccountHandler.h"
#include "online/services/NakamaChatbotHandler.h"
#include "online/services/NakamaLuckyDrawHandler.h"

namespace game {

namespace {

// Below this many seconds AfterDelay runs its action inside the caller's own call; at 0.05 and
// above it goes through Timer. A delay of 0 or 0.04 therefore opens at once, while 0.05 is
// scheduled.
constexpr float kImmediateDelay = 0.05f;
// The global chat opens from this level progress on.
constexpr int32_t kGlobalChatLevel = 10;

// One interface-log line: the dialog's member name and the outcome.
void LogUi(DialogType type, std::string_view text) {
  DebugUtils::Log(DebugType::UI, DialogTypeName(type) + std::string(text));
}

void LogUi(std::string_view text) { DebugUtils::Log(DebugType::UI, std::string(text)); }

void Send(MessageDispatcherType message, const std::any& arg = {}) {
  MessageDispatcher::Instance().SendMessage(message, arg);
}

void Report(std::string_view eventId, const AnalyticsEvents::Attributes& attributes) {
  AnalyticsEvents::SendEvent(eventId, attributes);
}

// As the analytics have always received flags.
std::string BoolText(bool value) { return value ? "True" : "False"; }

std::string ReachabilityName(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::NotReachable: return "NotReachable";
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  // Reached only by a value outside the three enumerators. The switch has no default, so a
  // compiler can warn when an enumerator is added and not handled.
  return "NotReachable";
}

// The log line of a server task that did not complete: `faulted` when it failed, `unreadable`
// when it left no result to read.
template <class T>
std::string FailureLine(const AsyncTask::Outcome<T>& outcome, std::string_view faulted, std::string_view unreadable) {
  // Two outcomes count as not completed, and each gets its own prefix before the same error text,
  // so the log tells a failed task from one whose result could not be read.
  const bool failed = outcome.state == AsyncTask::Outcome<T>::State::Faulted;
  return std::string(failed ? faulted : unreadable) + outcome.error;
}

}  // namespace

void DialogManagerTemp::Awake() {
  instance = this;
  // The player record, scene changes, the rules and online services open dialogs through this.
  DialogOpener::SetProvider([]() -> DialogOpener* { return DialogManagerTemp::Instance(); });
  SceneName = engine::SceneManager::GetActiveScene().name();
  // If Awake runs again the earlier listener goes first, so one scene load still leads to one
  // OnSceneLoaded call.
  if (sceneLoadedToken_ != 0) engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
  // Callbacks kept by others hold a handle instead of `this`. They may fire after the manager is
  // gone, and then get() gives null and they do nothing.
  engine::Handle<DialogManagerTemp> self(this);
  sceneLoadedToken_ = engine::SceneManager::AddSceneLoadedListener([self](engine::Scene& scene) {
    if (DialogManagerTemp* manager = self.get()) manager->OnSceneLoaded(scene);
  });
  if (DlgMask) DlgMask->SetActive(false);
  // The token doubles as an "already subscribed" mark: zero means no listener yet, so a repeated
  // Awake does not make one click close the options twice.
  if (_optionBackScreenButton && backScreenClickToken_ == 0) {
    backScreenClickToken_ = _optionBackScreenButton->onClick.AddListener([self] {
      if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
    });
  }
}

// Takes back the display name and scene subscriptions, both held by objects that outlive this one.
// StopWatchingDisplayName copes with there being no subscription.
void DialogManagerTemp::OnDestroy() {
  StopWatchingDisplayName();
  if (sceneLoadedToken_ != 0) {
    engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
  }
}

void DialogManagerTemp::OnSceneLoaded(engine::Scene& scene) {
  if (scene.name() != SceneName) SceneName = scene.name();
  // The UI camera may belong to the scene that was just replaced, so the canvas is bound again on
  // each load, even when the scene name is unchanged.
  UpdateCanvasCamera();
}

// Makes the dialog of a kind once and registers it hidden; ShowDialog can only show kinds
// registered here. A second call for a registered kind changes nothing, so openers may call it
// just before showing. On failure nothing is registered, and a later ShowDialog logs and returns.
void DialogManagerTemp::CreateDialog(DialogType type) {
  if (type == DialogType::None || dialogRegisterDic.contains(type)) return;
  LogUi("create dialog " + DialogTypeName(type));
  const std::string path = DialogResourcePath(type);
  engine::GameObject* go = engine::Prefabs::Instantiate(path, DlgParent.get());
  if (go == nullptr) {
    DebugUtils::LogError(DebugType::UI, "No dialog resource at " + path);
    return;
  }
  auto* dialog = go->GetComponent<BaseDialog>();
  if (dialog == nullptr) {
    DebugUtils::LogError(DebugType::UI, "The resource " + path + " has no dialog at its root");
    // The instance already hangs under DlgParent, so it has to be destroyed here or it would stay
    // in the scene with no entry pointing to it.
    engine::Object::Destroy(go);
    return;
  }
  go->transform().SetParent(DlgParent.get(), engine::Reparent::KeepLocal);
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetLocalPosition({0, 0, 0});
  dialogRegisterDic[type] = dialog;
  dialog->type = type;
  go->SetName(DialogTypeName(type));
  // Level 2 is the value ShowDialog looks for when it decides whether a dialog joins the return
  // stack, so dialogs made here take part in covering and coming back unless their level is
  // changed later.
  dialog->level = 2;
  // Dialogs start inactive. ShowDialog depends on this: a dialog that is still inactive and
  // openable after Show is taken to have refused its argument.
  go->SetActive(false);
}

// Null means either that the kind was not created or that its object has since been destroyed;
// callers treat both alike.
BaseDialog* DialogManagerTemp::GetDialog(DialogType type) const {
  const auto it = dialogRegisterDic.find(type);
  return it == dialogRegisterDic.end() ? nullptr : it->second.get();
}

// Dialogs can be destroyed without going through DestroyDialog, which leaves empty handles behind.
// Show and close purge them first, because an empty handle at the back of the stack would make
// TopOfStack return null although live dialogs lie below it.
void DialogManagerTemp::DropDestroyed() {
  std::erase_if(dialogRegisterDic, [](const auto& entry) { return !entry.second; });
  std::erase_if(ReturnDialogStack, [](const engine::Handle<BaseDialog>& d) { return !d; });
  std::erase_if(OpenningDialog, [](const engine::Handle<BaseDialog>& d) { return !d; });
}

BaseDialog* DialogManagerTemp::TopOfStack() const {
  return ReturnDialogStack.empty() ? nullptr : ReturnDialogStack.back().get();
}

void DialogManagerTemp::RemoveFromOpenList(DialogType type) {
  // Walks from the back so that erasing is harmless to the walk: erase returns the position after
  // the removed entry, and the next step back lands on the one before it. From A, B, A with A
  // removed, the last A goes, B is kept, the first A goes, and B is left.
  for (auto it = OpenningDialog.end(); it != OpenningDialog.begin();) {
    --it;
    if (!*it || (*it)->type == type) it = OpenningDialog.erase(it);
  }
}

// Shows a created dialog in a fixed order: cover the current top, push the new one, close
// `closeType`, show, then announce. With closeType None the old top is covered and waits on the
// stack; with a kind given, that dialog is closed instead. `obj` goes unchanged to the dialog's
// Show, which may refuse it.
void DialogManagerTemp::ShowDialog(DialogType type, std::any obj, DialogType closeType) {
  if (type == DialogType::None) {
    LogUi("type is null !");
    return;
  }
  DropDestroyed();
  BaseDialog* dialog = GetDialog(type);
  if (dialog == nullptr) {
    LogUi(type, " is not be create !");
    return;
  }
  if (!dialog->isCanOpen) {
    LogUi(type, " is Anim Openning , so cant be Open!");
    return;
  }
  // isOpenning means the dialog is up and counted as open, not that it is animating; isCanOpen and
  // isCanClose guard the animations. Without this check a second request would show the same
  // dialog again and list it twice.
  if (dialog->isOpenning) {
    LogUi(type, " is Openning , so cant be Open!");
    return;
  }
  // Closing another dialog or running Show can destroy this one, so the raw pointer is used
  // afterwards only while the handle is still set.
  engine::Handle<BaseDialog> handle(dialog);
  if (closeType == DialogType::None) {
    if (BaseDialog* top = TopOfStack()) {
      // A covered dialog stops counting as open but keeps its place on the stack. That is why
      // IsOpen is false for it and why RecoveryDialog has to set the flag again.
      top->isOpenning = false;
      for (auto it = OpenningDialog.end(); it != OpenningDialog.begin();) {
        --it;
        if (*it && (*it)->type == type) {
          it = OpenningDialog.erase(it);
          LogUi(type, " be Removed From OpenningList !");
        }
      }
      top->BeCover(type);
      LogUi(top->type, " be Cover !");
    }
  }
  bool pushed = false;
  if (dialog->level == 2) {
    const BaseDialog* top = TopOfStack();
    // A dialog already on top is not pushed twice, or closing it once would leave a second entry
    // to bring back. `pushed` remembers whether this call added the entry, so that a refused show
    // removes only what it added.
    if (top == nullptr || top->type != type) {
      ReturnDialogStack.push_back(handle);
      pushed = true;
      LogUi(type, " be push in returnList!");
    }
  }
  // Runs after the push on purpose. With A on the stack and B replacing it, the stack is already
  // A, B, so CloseDialog finds A below the top and leaves its entry there: the stack does not run
  // empty, no "all closed" message goes out, and A can come back when B closes.
  if (closeType != DialogType::None) CloseDialog(closeType, false, false);
  if (!handle) return;  // the closed dialog took this one with it
  // Set before Show, so that code running inside Show sees the dialog as open and is able to close
  // it. The check after Show then notices such a close and skips the open message.
  dialog->isOpenning = true;
  OpenningDialog.push_back(handle);
  dialog->Show(obj);
  if (!handle || !dialog->isOpenning) return;  // closed again while showing
  // A shown dialog is active and can no longer be opened; one that refused its argument is neither.
  if (dialog->isCanOpen && !dialog->gameObject().activeSelf()) {
    WithdrawRefusedShow(*dialog, pushed);
    return;
  }
  Send(MessageDispatcherType::OpenDlg, type);
  LogUi(type, " has been opened !");
}

// Undoes the bookkeeping of ShowDialog directly instead of calling CloseDialog, which could send
// CloseAllDialogs and PlayerCanPlay for a dialog that was not announced as open.
void DialogManagerTemp::WithdrawRefusedShow(BaseDialog& dialog, bool pushed) {
  const DialogType type = dialog.type;
  LogUi(type, " refused to show, so it is closed again!");
  dialog.isOpenning = false;
  if (pushed && TopOfStack() == &dialog) ReturnDialogStack.pop_back();
  RemoveFromOpenList(type);
  dialog.Hide();
  // What it covered or closed comes back; the board input was never taken, so no messages.
  BaseDialog* top = TopOfStack();
  // The dialog now on top was covered or closed to make room, so its flag is off and it is
  // recovered. One that is still open needs nothing, and the refused dialog itself is left alone
  // when its entry was there before this call.
  if (top != nullptr && top != &dialog && !top->isOpenning) RecoveryDialog(top->type);
}

// Closes an open dialog and, when isCheckReturnList is set, brings up what should follow: the
// dialog's returnType first, otherwise the new top of the stack. Callers that open the next dialog
// themselves pass false. A dialog still playing its animation is refused unless the caller sets
// isCanClose beforehand, as CloseLoading and CloseAllDialogs do.
void DialogManagerTemp::CloseDialog(DialogType type, bool isAnim, bool isCheckReturnList) {
  LogUi("Try to Close UI : " + DialogTypeName(type));
  DropDestroyed();
  BaseDialog* dialog = GetDialog(type);
  if (dialog == nullptr) {
    LogUi(type, " is not be create !");
    return;
  }
  if (!dialog->isCanClose) {
    LogUi(type, " is Anim Closing , so cant be close!");
    return;
  }
  if (!dialog->isOpenning) {
    LogUi(type, " is not Openning , so cant be close!");
    return;
  }
  engine::Handle<BaseDialog> handle(dialog);
  // Cleared before Close runs, so a nested request to close the same dialog stops at the check
  // above.
  dialog->isOpenning = false;
  const BaseDialog* top = TopOfStack();
  if (top != nullptr && top->type == type) {
    // The hide animation plays only when nothing takes this dialog's place. With A, B on the
    // stack, closing B finds size 2, so B vanishes at once and A is recovered. With A alone and no
    // returnType, size 1 is not above 1, so the requested animation plays.
    const bool handsOver =
        isCheckReturnList && (dialog->returnType != DialogType::None || ReturnDialogStack.size() > 1);
    dialog->Close(isAnim && !handsOver, true);
    ReturnDialogStack.pop_back();
    LogUi(type, " be removed from ReturnList!");
    // The last stacked dialog has gone, so listeners learn that no dialog is left and the board
    // takes input again. This comes before any returnType dialog is opened below.
    if (ReturnDialogStack.empty()) {
      DebugUtils::Log(DebugType::Other, "ReturnDialogStack.Count == 0");
      Send(MessageDispatcherType::CloseAllDialogs);
      Send(MessageDispatcherType::PlayerCanPlay, true);
    }
  } else {
    // The dialog is not on top: it was replaced through closeType, or does not belong to the
    // stack. It goes without animation and any stack entry stays, so it can be recovered once the
    // dialogs above it close.
    dialog->Close(false, true);
  }
  RemoveFromOpenList(type);
  if (!handle) return;
  if (isCheckReturnList) {
    // A returnType wins over the stack: that kind is shown as a fresh dialog with no argument, and
    // the covered dialog stays covered beneath it.
    if (dialog->returnType != DialogType::None) {
      LogUi("Close Dialog -" + DialogTypeName(type) + "- and Open Dialog -" +
            DialogTypeName(dialog->returnType) + "-");
      ShowDialog(dialog->returnType, {}, DialogType::None);
    } else if (BaseDialog* newTop = TopOfStack()) {
      RecoveryDialog(newTop->type);
    }
  }
  // Done last, after the follow-up dialog is up. A destroyed kind loses its registration and needs
  // CreateDialog before it can be shown again.
  if (handle && dialog->isDestroy) {
    LogUi(type, " Destroy !");
    DestroyDialog(type);
  }
  LogUi(type, " Close Success!");
}

// Brings a covered or closed dialog back through Recover instead of Show, so no argument is
// needed. The return stack is left alone because the dialog's entry is still on it, and listeners
// get RecoverDlg, not OpenDlg.
void DialogManagerTemp::RecoveryDialog(DialogType type) {
  LogUi("Try to Recovery UI : " + DialogTypeName(type));
  BaseDialog* dialog = GetDialog(type);
  if (dialog == nullptr) {
    LogUi(type, " is not be create !");
    return;
  }
  if (!dialog->isCanOpen) {
    LogUi(type, " is Anim Openning , so cant be Open!");
    return;
  }
  dialog->isOpenning = true;
  OpenningDialog.emplace_back(dialog);
  dialog->Recover();
  Send(MessageDispatcherType::RecoverDlg, type);
  LogUi(type, " has been Recovery !");
}

void DialogManagerTemp::DestroyDialog(DialogType type) {
  LogUi("Try to Destroy UI : " + DialogTypeName(type));
  const auto it = dialogRegisterDic.find(type);
  if (it == dialogRegisterDic.end()) return;
  if (BaseDialog* dialog = it->second.get()) engine::Object::Destroy(&dialog->gameObject());
  // Erased even if the object was already gone, which lets CreateDialog build the kind anew.
  dialogRegisterDic.erase(it);
}

void DialogManagerTemp::ShowDialogAndPopAll(DialogType type, std::any obj) {
  LogUi("show dialog " + DialogTypeName(type));
  CloseAllDialogs();
  ShowDialog(type, std::move(obj), DialogType::None);
}

void DialogManagerTemp::CloseAllDialogs() {
  LogUi("Close All Dialog !");
  // Emptied before the closes, so covered dialogs are forgotten instead of being recovered one
  // after another as those above them go.
  ReturnDialogStack.clear();
  // The kinds are collected first because CloseDialog can erase entries from dialogRegisterDic,
  // which would break a loop running over it. Each dialog is then looked up again by kind, as an
  // earlier close may have destroyed it.
  std::vector<DialogType> open;
  for (const auto& [kind, dialog] : dialogRegisterDic) {
    if (dialog && dialog->isOpenning) open.push_back(kind);
  }
  for (DialogType kind : open) {
    // One still playing its show would refuse and stay on screen, counted nowhere.
    if (BaseDialog* dialog = GetDialog(kind)) dialog->isCanClose = true;
    CloseDialog(kind, false, true);
  }
  // With the stack emptied beforehand, the closes pass by the branch that reports an empty stack,
  // so the message is sent here. It goes out even when no dialog was open.
  Send(MessageDispatcherType::CloseAllDialogs);
  OpenningDialog.clear();
}

// Removes a dialog at once from wherever it is on the stack, even in the middle of an animation.
// It skips CloseDialog, so no messages are sent, no returnType opens and nothing below is
// recovered; the caller decides what comes next. Both animation guards are reset so the dialog can
// be shown again.
void DialogManagerTemp::ForceHideDialogFromStack(DialogType type) {
  BaseDialog* dialog = GetDialog(type);
  if (dialog == nullptr) return;
  std::erase_if(ReturnDialogStack,
                [type](const engine::Handle<BaseDialog>& d) { return !d || d->type == type; });
  dialog->isOpenning = false;
  dialog->isCanClose = true;
  dialog->isCanOpen = true;
  dialog->Hide();
  RemoveFromOpenList(type);
}

void DialogManagerTemp::MaskAllDlg() {
  GlobalVariables::IsMaskDialog = true;
  if (DlgMask) DlgMask->SetActive(true);
}

void DialogManagerTemp::CancelMaskAllDlg() {
  GlobalVariables::IsMaskDialog = false;
  if (DlgMask) DlgMask->SetActive(false);
}

void DialogManagerTemp::CancelBothMasks() {
  CancelMaskAllDlg();
  if (CastleScreen* castle = CastleScreen::Instance()) castle->CancelMaskCastleUI();
}

void DialogManagerTemp::UpdateCanvasCamera() {
  engine::Camera* uiCamera = nullptr;
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (camera->gameObject().CompareTag("UICamera")) {
      uiCamera = camera;
      break;
    }
  }
  // Without a camera tagged UICamera the canvas keeps its present settings and position. If
  // several carry the tag, the first one found is used.
  if (uiCamera == nullptr) return;
  if (auto* canvas = GetComponent<engine::Canvas>()) {
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCamera);
    canvas->SetPlaneDistance(3.5f);
    canvas->SetSortingLayerName(std::string(UIConfig::SORTING_LAYER_UI));
    canvas->SetSortingOrder(UIConfig::DialogSortingOrder);
  }
  transform().SetLocalScale({1, 1, 1});
  transform().SetLocalPosition({0, 0, 1});
}

void DialogManagerTemp::OpenOption(const engine::RectTransform* sourceRect, const std::string& optionTitle,
                                   std::function<void()> onClickOption) {
  OpenOptions(sourceRect, {{optionTitle, std::move(onClickOption)}});
}

void DialogManagerTemp::OpenOption(engine::Vector2 position, const std::string& optionTitle,
                                   std::function<void()> onClickOption) {
  if (_optionBackScreenButton) _optionBackScreenButton->gameObject().SetActive(true);
  if (!_options) return;
  engine::Handle<DialogManagerTemp> self(this);
  // The option's own action runs before the overlay closes. That action may destroy the manager,
  // so the handle is resolved only afterwards.
  _options->OpenAt(position, optionTitle, [self, onClickOption = std::move(onClickOption)] {
    if (onClickOption) onClickOption();
    if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
  });
}

void DialogManagerTemp::OpenOptions(const engine::RectTransform* sourceRect,
                                    const std::vector<OverlayOption::OptionItem>& items) {
  // Leaves before the back screen is raised; otherwise an empty list would put up a screen-wide
  // button with no options over it.
  if (items.empty()) return;
  engine::Handle<DialogManagerTemp> self(this);
  std::vector<OverlayOption::OptionItem> wrapped;
  wrapped.reserve(items.size());
  for (const OverlayOption::OptionItem& item : items) {
    // Each item is rewrapped so that choosing it also closes the overlay, whichever item it is.
    // The callback is copied into the wrapper, so the caller's list need not outlive this call.
    wrapped.push_back({item.title, [self, callback = item.callback] {
                         if (callback) callback();
                         if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
                       }});
  }
  if (_optionBackScreenButton) _optionBackScreenButton->gameObject().SetActive(true);
  if (_options) _options->OpenAt(sourceRect, wrapped);
}

void DialogManagerTemp::OnClickOptionBackScreen() {
  engine::Handle<engine::Button> backScreen = _optionBackScreenButton;
  // Captures the button's handle and not the manager, because _options gets this as its close
  // callback and may run it later. Without an options overlay the back screen is hidden right
  // away.
  auto hideBackScreen = [backScreen] {
    if (engine::Button* button = backScreen.get()) button->gameObject().SetActive(false);
  };
  if (_options) {
    _options->Close(hideBackScreen);
  } else {
    hideBackScreen();
  }
}

bool DialogManagerTemp::HasInternet() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// A missing manager counts as offline, so callers need no null check of their own.
bool DialogManagerTemp::IsServerConnected() {
  const NakamaManager* nakama = NakamaManager::instance();
  return nakama != nullptr && nakama->isOnline;
}

bool DialogManagerTemp::IsStoreInitialized() {
  const StoreFront* store = StoreFront::Instance();
  return store != nullptr && store->IsInitialized();
}

bool DialogManagerTemp::IsPublisherLinkCheckSkipped() {
  const std::shared_ptr<Config> config = GeneralConfig::GameConfig;
  // The link check is skipped only when the config is loaded, has a QemraSSO section and that
  // section is inactive. With no config or no section the answer is false and the check is made.
  return config != nullptr && config->QemraSSO.has_value() && !config->QemraSSO->is_active;
}

bool DialogManagerTemp::IsOpen(DialogType type) const {
  const BaseDialog* dialog = GetDialog(type);
  return dialog != nullptr && dialog->isOpenning;
}

// A short delay runs `open` before this returns, so callers must have finished their own work by
// then. Longer ones are scheduled with this manager as the timer's owner.
void DialogManagerTemp::AfterDelay(float delay, std::function<void()> open) {
  if (delay < kImmediateDelay) {
    open();
    return;
  }
  Timer::Schedule(this, delay, std::move(open));
}

void DialogManagerTemp::OpenOfferAfterDelay(DialogType type, float delay, std::any obj, DialogType closeType) {
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delay, [self, type, obj = std::move(obj), closeType] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // Masks that are up stay up through the delay and come off just before the dialog opens, so
    // the wait itself does not lift them.
    manager->CancelBothMasks();
    manager->ShowDialog(type, obj, closeType);
  });
}

void DialogManagerTemp::CloseLoading(bool returns) {
  // A server answer may come while the cover still plays its show; it closes all the same.
  if (BaseDialog* loading = GetDialog(DialogType::LoadingDlg); loading != nullptr && loading->isOpenning) {
    loading->isCanClose = true;
  }
  CloseDialog(DialogType::LoadingDlg, false, returns);
}

void DialogManagerTemp::ShowQemraPhoneVerify() {
  // Clears any follow-up left from an earlier use, so closing this dialog brings back the covered
  // one instead of opening another kind.
  if (BaseDialog* verify = GetDialog(DialogType::QemraPhoneVerifyDlg)) verify->returnType = DialogType::None;
  ShowDialog(DialogType::QemraPhoneVerifyDlg, {}, DialogType::None);
}

// Returns true when the opening has been dealt with: the lost-network dialog is requested and, if
// an event id was given, the failure reported, so the caller just returns. Internet is tested
// before the server, because without it the server is unreachable too and the report should name
// the nearer cause.
bool DialogManagerTemp::RefuseWhenOffline(std::string_view feature, std::string_view eventId,
                                          const std::string& from, DialogType closeType) {
  if (!HasInternet()) {
    engine::Debug::LogWarning("No internet connection - cannot open " + std::string(feature));
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    if (!eventId.empty()) {
      Report(eventId, {{"from", from},
                       {"reason", "network_error"},
                       {"internet", ReachabilityName(engine::Application::internetReachability())}});
    }
    return true;
  }
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("Nakama not connected - cannot open " + std::string(feature));
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    if (!eventId.empty()) {
      Report(eventId, {{"from", from}, {"reason", "nakama_not_connected"}, {"online", BoolText(false)}});
    }
    return true;
  }
  return false;
}

void DialogManagerTemp::OpenShopDlg(const std::string& from, DialogType closeType) {
  if (RefuseWhenOffline("Shop", "shop_open_failed", from, closeType)) return;
  // The store is checked only after the network checks pass, so "purchaser_not_initialized" in a
  // report means that the server was connected at the time.
  if (!IsStoreInitialized()) {
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    Report("shop_open_failed", {{"from", from}, {"reason", "purchaser_not_initialized"}});
    return;
  }
  ShowDialog(DialogType::ShopDlg, from, closeType);
}

void DialogManagerTemp::OpenBankDlg(float DelayTime, bool /*isShowTip*/, DialogType closeType) {
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("Nakama not connected - cannot open Bank");
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    Report("bank_open_failed", {{"reason", "nakama_not_connected"}, {"online", BoolText(false)}});
    return;
  }
  if (!IsStoreInitialized()) {
    engine::Debug::LogWarning("Purchaser not initialized - cannot open Bank");
    ShowDialog(DialogType::LostNetworkDlg, {}, closeType);
    Report("bank_open_failed", {{"reason", "purchaser_not_initialized"}});
    return;
  }
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(DelayTime, [self, closeType] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // Here closeType travels as the argument of the bank dialog, while ShowDialog itself gets
    // None. The dialog underneath is therefore covered, not closed, at this point; the failure
    // paths above do pass closeType on to be closed.
    manager->ShowDialog(DialogType::BankDlg, closeType, DialogType::None);
    manager->CancelBothMasks();
  });
}

void DialogManagerTemp::OpenSaleDlg(float DelayTime, std::any obj, DialogType closeType) {
  const bool online = IsServerConnected();
  const bool purchaseReady = IsStoreInitialized();
  if (online && purchaseReady) {
    OpenOfferAfterDelay(DialogType::SaleDlg, DelayTime, std::move(obj), closeType);
    return;
  }
  // A sale that cannot open shows no error dialog, but the masks must still come off or input
  // would stay blocked.
  CancelBothMasks();
  DebugUtils::Log(DebugType::Other, "Cant Open Sale DLg - Nakama online: " + BoolText(online) +
                                        "       purchase init is " + BoolText(purchaseReady));
  // When both conditions fail, the connection is named as the reason; the "online" attribute
  // always carries its real state.
  Report("sale_open_failed",
         {{"reason", online ? "purchaser_not_initialized" : "nakama_not_connected"}, {"online", BoolText(online)}});
}

void DialogManagerTemp::OpenDailyBonusDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::DailyBonusDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenGetRewardDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::GetRewardDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenComboDlg(float DelayTime, std::any obj, DialogType closeType) {
  OpenOfferAfterDelay(DialogType::ComboDlg, DelayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenTournamentBannerDlg(float delayTime, std::any obj, DialogType closeType) {
  // Offline, the banner is dropped without a dialog, a report or any change to the masks.
  if (!IsServerConnected()) return;
  OpenOfferAfterDelay(DialogType::TournamentBannerDlg, delayTime, std::move(obj), closeType);
}

void DialogManagerTemp::OpenQemraPhoneVerifyDlg(DialogType closeType) {
  ShowDialog(DialogType::QemraPhoneVerifyDlg, {}, closeType);
}

// --- The AI chat companion ---

void DialogManagerTemp::OpenChatBotDlg(const std::string& from, float delayTime) {
  // The local shared pointer keeps this config alive for the checks below even if GameConfig is
  // replaced meanwhile.
  const std::shared_ptr<Config> config = GeneralConfig::GameConfig;
  if (config == nullptr || !config->ChatBot.has_value()) {
    engine::Debug::LogError("ChatBot config is null - cannot open dialog");
    Report("chatbot_open_failed", {{"from", from},
                                   {"reason", "config_null"},
                                   {"config_loaded", BoolText(GeneralConfig::IsGameConfigLoaded)}});
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  if (!config->ChatBot->is_active) {
    Report("chatbot_open_failed", {{"from", from}, {"reason", "inactive"}, {"is_active", "false"}});
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  if (RefuseWhenOffline("ChatBot", "chatbot_open_failed", from, DialogType::None)) return;
  engine::Handle<DialogManagerTemp> self(this);
  // `from` is copied into the action because the caller's string may be gone when the delay ends.
  // The coroutine takes it by value for the same reason.
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->RefreshAndOpenChatBot(from));
  });
}

engine::Routine DialogManagerTemp::RefreshAndOpenChatBot(std::string from) {
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  AsyncTask::Outcome<bool> refreshed;
  co_await AsyncTask::Await(NakamaChatbotHandler::Instance()->RefreshChatStatusAsync(), refreshed);
  // completed() has to be tested before the value is read, since a failed or unreadable outcome
  // has none. The value itself is a second answer: the task may complete and still report that the
  // refresh failed.
  if (!refreshed.completed()) {
    engine::Debug::LogError("ChatBot: Exception in RefreshAndOpenChatBot: " + refreshed.error);
    CloseLoading();
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    Report("chatbot_open_failed", {{"from", from}, {"reason", "exception"}, {"error", refreshed.error}});
    co_return;
  }
  // The loading cover closes before the next dialog opens. Left in place it would be covered, stay
  // on the stack and come back when that dialog closed.
  CloseLoading();
  if (*refreshed.value) {
    ShowDialog(DialogType::ChatBotDlg, from, DialogType::None);
    CancelBothMasks();
    Report("chatbot_opened_successfully", {{"from", from}});
  } else {
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    Report("chatbot_open_failed",
           {{"from", from}, {"reason", "refresh_failed"}, {"error", "Failed to refresh chat status"}});
  }
}

// --- Tournament ---

void DialogManagerTemp::OpenTournamentDlg(const std::string& from, float delayTime) {
  if (RefuseWhenOffline("Tournament dialog", "", from, DialogType::None)) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckTournamentPreconditions(from));
  });
}

engine::Routine DialogManagerTemp::CheckTournamentPreconditions(std::string from) {
  if (IsPublisherLinkCheckSkipped()) {
    OpenTournamentDlgInternal(from);
    co_return;
  }
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  AsyncTask::Outcome<bool> linked;
  co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
  if (!linked.completed()) {
    engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] Error checking Qemra linking for tournament: ",
                                        "[DialogManagerTemp] Error getting Qemra linking result for tournament: "));
    CloseLoading();
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    co_return;
  }
  CloseLoading();
  if (*linked.value) {
    OpenTournamentDlgInternal(from);
  } else {
    ShowQemraPhoneVerify();
  }
}

void DialogManagerTemp::OpenTournamentDlgInternal(const std::string& from) {
  // The banner leaves the stack without a normal close, so it does not return when the tournament
  // dialog closes. CreateDialog then ensures that the dialog exists and does nothing if it already
  // does.
  ForceHideDialogFromStack(DialogType::TournamentBannerDlg);
  CreateDialog(DialogType::TournamentDlg);
  ShowDialog(DialogType::TournamentDlg, from, DialogType::None);
  CancelBothMasks();
}

// --- Lucky draw ---

void DialogManagerTemp::OpenLuckyDrawDlg(float delayTime) {
  if (!HasInternet()) {
    engine::Debug::LogWarning("[DialogManagerTemp] OpenLuckyDrawDlg — no internet");
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  if (!IsServerConnected()) {
    engine::Debug::LogWarning("[DialogManagerTemp] OpenLuckyDrawDlg — Nakama not connected");
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    return;
  }
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckLuckyDrawPreconditions());
  });
}

// Works in two steps: the link check, under the loading cover, and then the fetch of the last
// active draw, without it. A failure in either ends in the lost-network dialog; a completed fetch
// decides between the draw itself and the "none active" pop-up.
engine::Routine DialogManagerTemp::CheckLuckyDrawPreconditions() {
  if (!IsPublisherLinkCheckSkipped()) {
    ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
    AsyncTask::Outcome<bool> linked;
    co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
    if (!linked.completed()) {
      engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] OpenLuckyDrawDlg — Qemra/SSO check failed: ",
                                          "[DialogManagerTemp] OpenLuckyDrawDlg — Qemra link result error: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    // Passes false so the dialog under the cover is not recovered for a moment. Another dialog
    // follows in each case: phone verification, or whatever the fetch below leads to.
    CloseLoading(false);
    if (!*linked.value) {
      ShowQemraPhoneVerify();
      co_return;
    }
  }
  AsyncTask::Outcome<std::shared_ptr<NakamaLuckyDrawHandler::Response>> draw;
  co_await AsyncTask::Await(NakamaLuckyDrawHandler::GetLastActiveLuckyDrawAsync(false), draw);
  if (!draw.completed()) {
    const std::string line =
        FailureLine(draw, "[DialogManagerTemp] OpenLuckyDrawDlg — GetLastActiveLuckyDrawAsync failed: ",
                    "[DialogManagerTemp] OpenLuckyDrawDlg — fetch result error: ");
    if (draw.state == decltype(draw)::State::Faulted) {
      engine::Debug::LogWarning(line);
    } else {
      engine::Debug::LogError(line);
    }
    ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
    co_return;
  }
  if (NakamaLuckyDrawHandler::ShouldShowNoActiveLuckyDrawPopup(*draw.value)) {
    ShowNoActiveLuckyDrawPopup();
  } else {
    OpenLuckyDrawDlgInternal();
  }
}

void DialogManagerTemp::OpenLuckyDrawDlgInternal() {
  CreateDialog(DialogType::LuckyDrawDlg);
  ShowDialog(DialogType::LuckyDrawDlg, {}, DialogType::None);
  CancelBothMasks();
}

void DialogManagerTemp::ShowNoActiveLuckyDrawPopup() {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = "قرعه  کشی";
  data->content = "در حال حاضر  فعالی وجود ندارد. لطفاً بعداً مراجعه کنید.";
  data->okButtonText = "باشه";
  ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

void DialogManagerTemp::OpenCastleLuckyDrawDlg(float delayTime) {
  if (!IsServerConnected()) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self] {
    DialogManagerTemp* manager = self.get();
    if (manager == nullptr) return;
    // Marked inside the delayed action, so a showing that is cancelled because the manager went
    // away is not counted for the day.
    NakamaLuckyDrawHandler::MarkCastleLuckyDrawShownToday();
    manager->OpenLuckyDrawDlgInternal();
  });
}

// --- Global chat ---

void DialogManagerTemp::OpenGlobalChatDlg(const std::string& from, float delayTime) {
  if (RefuseWhenOffline("Global Chat", "globalchat_open_failed", from, DialogType::None)) return;
  engine::Handle<DialogManagerTemp> self(this);
  AfterDelay(delayTime, [self, from] {
    if (DialogManagerTemp* manager = self.get()) manager->StartCoroutine(manager->CheckGlobalChatPreconditions(from));
  });
}

// Checks level, then the messenger link, then the display name, and opens the chat when all pass.
// A missing link or name opens the dialog that can supply it and starts a coroutine that waits for
// that dialog to close; the retry enters here again from the top, so every condition is tested
// afresh.
engine::Routine DialogManagerTemp::CheckGlobalChatPreconditions(std::string from) {
  const int32_t level = UserDataManager::Instance().GetProgress();
  // Level 9 is refused and level 10 passes. This is tested before any dialog is closed or any
  // request is sent.
  if (level < kGlobalChatLevel) {
    engine::Debug::LogWarning(
        CompositeFormat::Apply("[DialogManagerTemp] User level {0} is below required level 10", {std::to_string(level)})
            .value_or(""));
    ShowLevelRequirementDialog();
    Report("globalchat_open_failed",
           {{"from", from}, {"reason", "level_requirement_failed"}, {"user_level", std::to_string(level)}});
    co_return;
  }
  // On a retry the rename dialog can still be up. It is closed here so that the loading cover does
  // not stack on it and bring it back later.
  if (IsOpen(DialogType::RenameDlg)) CloseDialog(DialogType::RenameDlg, false, true);
  ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);

  if (!IsPublisherLinkCheckSkipped()) {
    AsyncTask::Outcome<bool> linked;
    co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
    if (!linked.completed()) {
      engine::Debug::LogError(FailureLine(linked, "[DialogManagerTemp] Error checking Qemra linking: ",
                                          "[DialogManagerTemp] Error getting Qemra linking result: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    if (!*linked.value) {
      engine::Debug::LogWarning("[DialogManagerTemp] Qemra Messenger not linked - opening QemraPhoneVerifyDlg");
      CloseLoading();
      ShowQemraPhoneVerify();
      StartCoroutine(RetryGlobalChatAfterDialogClose(from, DialogType::QemraPhoneVerifyDlg));
      Report("globalchat_open_failed", {{"from", from}, {"reason", "qemra_not_linked"}});
      co_return;
    }
  }

  std::optional<std::string> displayName;
  NakamaAccountHandler* account = NakamaAccountHandler::Instance();
  // A cached name saves a server request; an empty cache means only that the name is not known
  // here yet, so the account service is asked.
  if (account != nullptr && !account->cachedDisplayName.empty()) {
    displayName = account->cachedDisplayName;
  } else {
    AsyncTask::Outcome<std::optional<std::string>> fetched;
    if (account != nullptr) {
      co_await AsyncTask::Await(account->GetDisplayNameAsync(), fetched);
    } else {
      // With no account service the outcome is filled in as a failure by hand, so the one branch
      // below handles the log, the cover and the error dialog.
      fetched.state = decltype(fetched)::State::Faulted;
      fetched.error = "no account service";
    }
    if (!fetched.completed()) {
      engine::Debug::LogError(FailureLine(fetched, "[DialogManagerTemp] Error checking display name: ",
                                          "[DialogManagerTemp] Error getting display name result: "));
      CloseLoading();
      ShowDialog(DialogType::LostNetworkDlg, {}, DialogType::None);
      co_return;
    }
    displayName = *fetched.value;
  }

  // A fetch may complete with no name or an empty one; both count as not set and lead to the
  // rename dialog.
  if (displayName.has_value() && !displayName->empty()) {
    CloseLoading();
    CloseAllDialogs();
    // Lets one frame pass after closing everything before the chat is shown. The retry state is
    // reset after it, so a later name change, made for other reasons, does not open the chat
    // again.
    co_await engine::NextFrame{};
    _globalChatRetryFrom.clear();
    _globalChatRetryHandled = false;
    StopWatchingDisplayName();
    Report("globalchat_opened_successfully", {{"from", from}});
    CancelBothMasks();
    ShowDialog(DialogType::GlobalChatDlg, from, DialogType::None);
    co_return;
  }

  engine::Debug::LogWarning("[DialogManagerTemp] Display name not set - opening RenameDlg");
  CloseLoading();
  // The retry state and the subscription are in place before the rename dialog appears, so a name
  // set at any time while it is up is caught.
  _globalChatRetryHandled = false;
  _globalChatRetryFrom = from;
  WatchDisplayName();
  ShowDialog(DialogType::RenameDlg, RenameDlg::DisplayNameType, DialogType::None);
  // Cleans up if the dialog is closed without a new name; otherwise the subscription would stay
  // and a much later rename would open the chat.
  StartCoroutine(RetryGlobalChatAfterRenameDlgClose());
  Report("globalchat_open_failed", {{"from", from}, {"reason", "display_name_missing"}});
}

void DialogManagerTemp::ShowLevelRequirementDialog() {
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = "نیاز به سطح";
  data->content = "برای استفاده از چت عمومی باید حداقل سطح ۱۰ باشید.";
  ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

// Differs from IsOpen in that a covered dialog also counts, as long as its entry is on the return
// stack. The retry coroutines need this so that an error pop-up over their dialog is not taken for
// its closing.
bool DialogManagerTemp::IsStillUp(DialogType type) const {
  if (IsOpen(type)) return true;
  // Covered by a dialog of its own (an error pop-up, the loading cover): still in use.
  return std::any_of(ReturnDialogStack.begin(), ReturnDialogStack.end(),
                     [type](const engine::Handle<BaseDialog>& d) { return d && d->type == type; });
}

// Waits until the dialog is gone, asks again whether the messenger is linked, and restarts the
// checks only on a clear yes. If it is not linked or the request failed, it ends quietly with no
// dialog, since the player has just closed one.
engine::Routine DialogManagerTemp::RetryGlobalChatAfterDialogClose(std::string from, DialogType dialogType) {
  co_await engine::NextFrame{};
  while (IsDialogShowing() && IsStillUp(dialogType)) co_await engine::NextFrame{};
  AsyncTask::Outcome<bool> linked;
  co_await AsyncTask::Await(QemraPhoneVerifyDlg::IsQemraMessengerLinkedAsync(), linked);
  if (linked.state == decltype(linked)::State::Unreadable) {
    engine::Debug::LogError("[DialogManagerTemp] Error getting Qemra linking result after dialog close: " +
                            linked.error);
    co_return;
  }
  if (linked.completed() && *linked.value) co_await CheckGlobalChatPreconditions(from);
}

engine::Routine DialogManagerTemp::RetryGlobalChatAfterRenameDlgClose() {
  co_await engine::NextFrame{};
  while (IsDialogShowing() && IsStillUp(DialogType::RenameDlg)) co_await engine::NextFrame{};
  // Set when a new name arrived and OnDisplayNameChangedForRetry took over; the retry state then
  // belongs to that run. Otherwise the player closed the dialog without a name, and the waiting
  // request is dropped here.
  if (_globalChatRetryHandled) co_return;
  StopWatchingDisplayName();
  _globalChatRetryFrom.clear();
  _globalChatRetryHandled = false;
}

// Ignores the event unless an opening is waiting, the new name is not empty and no retry has
// started, so several name changes in a row start one retry.
void DialogManagerTemp::OnDisplayNameChangedForRetry(const std::string& newDisplayName) {
  if (_globalChatRetryFrom.empty() || newDisplayName.empty() || _globalChatRetryHandled) return;
  _globalChatRetryHandled = true;
  // Takes the stored origin and empties the field in one step, so the waiting request is used up
  // before the checks start and may store a new one.
  const std::string from = std::exchange(_globalChatRetryFrom, {});
  StopWatchingDisplayName();
  StartCoroutine(CheckGlobalChatPreconditions(from));
}

void DialogManagerTemp::WatchDisplayName() {
  // One subscription at most, however many openings waited.
  StopWatchingDisplayName();
  engine::Handle<DialogManagerTemp> self(this);
  displayNameToken_ = ProfileDlg::OnDisplayNameChangedEvent.Add([self](const std::string& name) {
    if (DialogManagerTemp* manager = self.get()) manager->OnDisplayNameChangedForRetry(name);
  });
}

void DialogManagerTemp::StopWatchingDisplayName() {
  // Zero means no subscription, which makes this harmless to call twice. WatchDisplayName, the
  // retry paths and OnDestroy all call it without checking first.
  if (displayNameToken_ == 0) return;
  ProfileDlg::OnDisplayNameChangedEvent.Remove(displayNameToken_);
  displayNameToken_ = 0;
}

}  // namespace game
