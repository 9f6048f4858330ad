// The dialog manager: the open stack, opening and closing with their animations, the masks
// over the open dialogs and the canvas camera. The openers of particular dialogs have their own
// files: DialogManagerTempOptions, DialogManagerTempOffers and DialogManagerTempOnline.
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

#include <algorithm>
#include <utility>

#include "core/hooks/CastleScreen.h"
#include "core/log/DebugUtils.h"
#include "core/app/GlobalVariables.h"
#include "core/config/UIConfig.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/DialogManagerTemp/DialogManagerTempShared.h"
#include "engine/render/Camera.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Prefabs.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace game {

using namespace dialog_manager;

void DialogManagerTemp::Awake() {
  ClaimInstance();
  // The player record, scene changes, the rules and online services open dialogs through this.
  DialogOpener::SetProvider([]() -> DialogOpener* { return DialogManagerTemp::Instance(); });
  SceneName = engine::SceneManager::GetActiveScene().name();
  // A token of 0 means nothing is registered. Removing an earlier listener first keeps a second
  // wake from handling each scene load twice.
  if (sceneLoadedToken_ != 0) engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
  // The callbacks hold a handle instead of `this`, so one that fires after the manager is
  // destroyed finds null and does nothing.
  engine::Handle<DialogManagerTemp> self(this);
  sceneLoadedToken_ = engine::SceneManager::AddSceneLoadedListener([self](engine::Scene& scene) {
    if (DialogManagerTemp* manager = self.get()) manager->OnSceneLoaded(scene);
  });
  if (DlgMask) DlgMask->SetActive(false);
  if (_optionBackScreenButton && backScreenClickToken_ == 0) {
    backScreenClickToken_ = _optionBackScreenButton->onClick.AddListener([self] {
      if (DialogManagerTemp* manager = self.get()) manager->OnClickOptionBackScreen();
    });
  }
}

void DialogManagerTemp::OnDestroy() {
  StopWatchingDisplayName();
  if (sceneLoadedToken_ != 0) {
    engine::SceneManager::RemoveSceneLoadedListener(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
  }
}

// The camera is looked up again even when the name is unchanged, because a reloaded scene can
// bring a different camera object.
void DialogManagerTemp::OnSceneLoaded(engine::Scene& scene) {
  if (scene.name() != SceneName) SceneName = scene.name();
  UpdateCanvasCamera();
}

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
    engine::Object::Destroy(go);
    return;
  }
  go->transform().SetParent(DlgParent.get(), engine::Reparent::KeepLocal);
  go->transform().SetLocalScale({1, 1, 1});
  go->transform().SetLocalPosition({0, 0, 0});
  // Registered after both checks, so a kind whose resource is missing or has no dialog stays
  // unregistered and a later call can try again.
  dialogRegisterDic[type] = dialog;
  dialog->type = type;
  go->SetName(DialogTypeName(type));
  // Level 2 is what makes ShowDialog put the dialog on the return stack; one with another level
  // opens without an entry there.
  dialog->level = 2;
  go->SetActive(false);
}

// Null covers both a kind that was never created and one whose object has since been destroyed.
BaseDialog* DialogManagerTemp::GetDialog(DialogType type) const {
  const auto it = dialogRegisterDic.find(type);
  return it == dialogRegisterDic.end() ? nullptr : it->second.get();
}

void DialogManagerTemp::DropDestroyed() {
  std::erase_if(dialogRegisterDic, [](const auto& entry) { return !entry.second; });
  std::erase_if(ReturnDialogStack, [](const engine::Handle<BaseDialog>& d) { return !d; });
  std::erase_if(OpenningDialog, [](const engine::Handle<BaseDialog>& d) { return !d; });
}

BaseDialog* DialogManagerTemp::TopOfStack() const {
  return ReturnDialogStack.empty() ? nullptr : ReturnDialogStack.back().get();
}

// Walks from the back and removes all matches, since covering and recovering can list a dialog
// twice. `erase` returns the position after the removed entry and the next `--it` steps before it,
// so none is skipped: removing A from [A, B, A] leaves [B].
void DialogManagerTemp::RemoveFromOpenList(DialogType type) {
  for (auto it = OpenningDialog.end(); it != OpenningDialog.begin();) {
    --it;
    if (!*it || (*it)->type == type) it = OpenningDialog.erase(it);
  }
}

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
  if (dialog->isOpenning) {
    LogUi(type, " is Openning , so cant be Open!");
    return;
  }
  // The calls below run dialog code that may destroy this dialog, so the handle is tested before
  // the raw pointer is used again.
  engine::Handle<BaseDialog> handle(dialog);
  if (closeType == DialogType::None) {
    if (BaseDialog* top = TopOfStack()) {
      // The covered dialog stops counting as open but keeps its places on the return stack and in
      // the open list. Opening A then B gives the list [A, B]; closing B recovers A and gives [A,
      // A], which closing A clears entirely.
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
    // Only the top is compared, so opening the dialog already there adds no second entry, while
    // one covered deeper down gets another: [A, B] becomes [A, B, A].
    if (top == nullptr || top->type != type) {
      ReturnDialogStack.push_back(handle);
      pushed = true;
      LogUi(type, " be push in returnList!");
    }
  }
  // Closing comes after the push on purpose. With the new dialog on top, CloseDialog leaves the
  // closed one on the stack: replacing A by B gives [A, B], and closing B later brings A back. In
  // the other order A would be popped, and an emptied stack would announce that all dialogs are
  // closed.
  if (closeType != DialogType::None) CloseDialog(closeType, false, false);
  if (!handle) return;  // the closed dialog took this one with it
  // Set before Show, because CloseDialog refuses a dialog that is not open; this lets a dialog
  // close itself from within its own Show.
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

void DialogManagerTemp::WithdrawRefusedShow(BaseDialog& dialog, bool pushed) {
  const DialogType type = dialog.type;
  LogUi(type, " refused to show, so it is closed again!");
  dialog.isOpenning = false;
  // An entry that was on the stack before this opening is kept; only the one this opening pushed
  // is taken off.
  if (pushed && TopOfStack() == &dialog) ReturnDialogStack.pop_back();
  RemoveFromOpenList(type);
  dialog.Hide();
  // What it covered or closed comes back; the board input was never taken, so no messages.
  BaseDialog* top = TopOfStack();
  if (top != nullptr && top != &dialog && !top->isOpenning) RecoveryDialog(top->type);
}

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
  // Cleared before Close runs, so a nested request to close the same dialog is refused instead of
  // running twice.
  dialog->isOpenning = false;
  const BaseDialog* top = TopOfStack();
  if (top != nullptr && top->type == type) {
    // The hide animation is skipped when another dialog takes over straight away. This dialog is
    // still counted in the size: with no return kind, [A, B] has size 2 and B closes at once,
    // while a lone [B] may animate.
    const bool handsOver =
        isCheckReturnList && (dialog->returnType != DialogType::None || ReturnDialogStack.size() > 1);
    dialog->Close(isAnim && !handsOver, true);
    ReturnDialogStack.pop_back();
    LogUi(type, " be removed from ReturnList!");
    // These messages go out as soon as the stack is empty, even when a return kind is opened
    // further down.
    if (ReturnDialogStack.empty()) {
      DebugUtils::Log(DebugType::Other, "ReturnDialogStack.Count == 0");
      Send(MessageDispatcherType::CloseAllDialogs);
      Send(MessageDispatcherType::PlayerCanPlay, true);
    }
  } else {
    // A dialog that is not on top closes without animation and keeps any stack entry, so it can
    // come back once those above it are gone.
    dialog->Close(false, true);
  }
  RemoveFromOpenList(type);
  if (!handle) return;
  if (isCheckReturnList) {
    // The return kind wins over the stack: it opens with an empty argument and covers the new top,
    // which then waits its turn.
    if (dialog->returnType != DialogType::None) {
      LogUi("Close Dialog -" + DialogTypeName(type) + "- and Open Dialog -" +
            DialogTypeName(dialog->returnType) + "-");
      ShowDialog(dialog->returnType, {}, DialogType::None);
    } else if (BaseDialog* newTop = TopOfStack()) {
      RecoveryDialog(newTop->type);
    }
  }
  // Destruction waits until the successor is up, and the handle is tested again because opening
  // that successor may already have destroyed this dialog.
  if (handle && dialog->isDestroy) {
    LogUi(type, " Destroy !");
    DestroyDialog(type);
  }
  LogUi(type, " Close Success!");
}

// Leaves the return stack alone, so the caller must see to it that the dialog is on it. Each call
// adds one more open-list entry.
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
  // Erasing the entry lets CreateDialog build the kind again. Handles left on the stack and in the
  // open list die with the object and are swept by DropDestroyed.
  dialogRegisterDic.erase(it);
}

void DialogManagerTemp::ShowDialogAndPopAll(DialogType type, std::any obj) {
  LogUi("show dialog " + DialogTypeName(type));
  CloseAllDialogs();
  ShowDialog(type, std::move(obj), DialogType::None);
}

// True means the key is used up, which also holds when the mask swallows it or no listed dialog is
// really open.
bool DialogManagerTemp::BackKeyToTopDialog() {
  if (OpenningDialog.empty()) return false;
  if (GlobalVariables::IsMaskDialog) return true;
  BaseDialog* top = nullptr;
  if (!ReturnDialogStack.empty() && ReturnDialogStack.back() && ReturnDialogStack.back()->isOpenning) {
    top = ReturnDialogStack.back().get();
  }
  // Falls back to the most recently listed dialog for those opened outside the return stack;
  // covered ones are still listed, hence the `isOpenning` test.
  for (auto it = OpenningDialog.rbegin(); top == nullptr && it != OpenningDialog.rend(); ++it) {
    if (*it && (*it)->isOpenning) top = it->get();
  }
  if (top != nullptr) top->PressEsc(MessageDispatcherType::PressEsc, {});
  return true;
}

void DialogManagerTemp::CloseAllDialogs() {
  LogUi("Close All Dialog !");
  // The forced update keeps the player there: closing everything leaves it up and counted, and
  // brings it back when another dialog covered it.
  BaseDialog* forced = GetDialog(DialogType::ForceUpdateDlg);
  const bool forcedShown = forced != nullptr && forced->isOpenning;
  const bool forcedCovered =
      forced != nullptr && !forcedShown &&
      std::any_of(ReturnDialogStack.begin(), ReturnDialogStack.end(),
                  [forced](const engine::Handle<BaseDialog>& d) { return d.get() == forced; });
  // Emptied before the loop, so closing one dialog does not bring back those that lay beneath it.
  ReturnDialogStack.clear();
  // The kinds are copied first because CloseDialog can erase registry entries, which would break a
  // loop running over the map itself.
  std::vector<DialogType> open;
  for (const auto& [kind, dialog] : dialogRegisterDic) {
    if (dialog && dialog->isOpenning && !(forcedShown && dialog.get() == forced)) open.push_back(kind);
  }
  for (DialogType kind : open) {
    // One still playing its show would refuse and stay on screen, counted nowhere.
    if (BaseDialog* dialog = GetDialog(kind)) dialog->isCanClose = true;
    CloseDialog(kind, false, true);
  }
  // Sent here because CloseDialog announces it only when its own pop empties the stack, and the
  // stack was cleared beforehand.
  Send(MessageDispatcherType::CloseAllDialogs);
  OpenningDialog.clear();
  if (forcedShown || forcedCovered) {
    ReturnDialogStack.emplace_back(forced);
    // A forced update that stayed up was never closed, so it is just listed again. A covered one
    // goes through RecoveryDialog, which shows it and adds the open-list entry itself.
    if (forcedShown) {
      OpenningDialog.emplace_back(forced);
    } else {
      RecoveryDialog(DialogType::ForceUpdateDlg);
    }
  }
}

// Skips CloseDialog altogether: no messages are sent and no other dialog is brought back. Both
// permission flags are reset so that a dialog hidden in the middle of an animation can be opened
// again.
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
  // This flag, not the mask object, is what BackKeyToTopDialog checks, so the back key is blocked
  // even when no DlgMask is assigned.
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

// The first camera with the tag wins. Without one, the canvas and the transform keep their present
// settings.
void DialogManagerTemp::UpdateCanvasCamera() {
  engine::Camera* uiCamera = nullptr;
  for (engine::Camera* camera : engine::Camera::allCameras()) {
    if (camera->gameObject().CompareTag("UICamera")) {
      uiCamera = camera;
      break;
    }
  }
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

}  // namespace game
