// The single owner of every dialog: one hidden instance of each kind, opened, covered, brought
// back and closed only through here by its DialogType, with the return stack, the list of open
// dialogs, the dialog mask, the option menu and the openers that check the connection first.
// Requests it cannot honour are logged and change nothing; none throws.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/hooks/DialogOpener.h"
#include "core/types/DialogType.h"
#include "dialogs/OverlayOption.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class BaseDialog;

class DialogManagerTemp : public engine::Component, public DialogOpener, public SingletonComponent<DialogManagerTemp> {
 public:
  // The registry: the one instance of each created kind.
  std::map<DialogType, engine::Handle<BaseDialog>> dialogRegisterDic;
  // Parent of every dialog object.
  engine::Handle<engine::Transform> DlgParent;
  // Full-screen mask over the dialogs; hidden when the manager wakes.
  engine::Handle<engine::GameObject> DlgMask;
  std::string SceneName;
  // The dialogs to come back to, the last opened at the back.
  std::vector<engine::Handle<BaseDialog>> ReturnDialogStack;
  // Transparent full-screen button behind the option menu.
  engine::Handle<engine::Button> _optionBackScreenButton;
  engine::Handle<OverlayOption> _options;
  // The open dialogs; one may stand in it more than once.
  std::vector<engine::Handle<BaseDialog>> OpenningDialog;

  // The manager, stored when it wakes; null before.
  static DialogManagerTemp* Instance() { return Current(); }

  // Creates the hidden instance of `type` from its resource unless it is None or exists.
  void CreateDialog(DialogType type);
  // Opens the dialog of `type` with its argument. `closeType` None covers the dialog on top of
  // the return stack; another kind is closed at once instead and comes back after this one.
  void ShowDialog(DialogType type, std::any obj, DialogType closeType) override;
  // Closes an open dialog; `isAnim` asks for the hide animation, `isCheckReturnList` opens its
  // return kind or brings back the new top of the return stack.
  void CloseDialog(DialogType type, bool isAnim, bool isCheckReturnList) override;
  // Brings a covered dialog back.
  void RecoveryDialog(DialogType type);
  void DestroyDialog(DialogType type);
  void ShowDialogAndPopAll(DialogType type, std::any obj);
  // Closes every open dialog at once, one still playing its show too, and empties the return
  // stack and the open list.
  void CloseAllDialogs() override;
  // Takes every dialog of `type` off the return stack and the open list and hides it.
  void ForceHideDialogFromStack(DialogType type);
  bool IsDialogShowing() const override { return !OpenningDialog.empty(); }
  int IsDialogOpening() const { return static_cast<int>(OpenningDialog.size()); }
  // The back key while a dialog is open: the dialog on top hears it (its PressEsc), nothing
  // while the dialog mask is up. False when no dialog is open, for the scene to handle it.
  bool BackKeyToTopDialog();
  // The registered dialog of `type`; null when there is none.
  BaseDialog* GetDialog(DialogType type) const;

  void MaskAllDlg() override;
  void CancelMaskAllDlg() override;
  // Draws the dialogs through the camera tagged "UICamera", when there is one.
  void UpdateCanvasCamera();

  // The option menu, over the back-screen button.
  virtual void OpenOption(const engine::RectTransform* sourceRect, const std::string& optionTitle,
                          std::function<void()> onClickOption);
  void OpenOption(engine::Vector2 position, const std::string& optionTitle,
                  std::function<void()> onClickOption);
  // Nothing for an empty list.
  void OpenOptions(const engine::RectTransform* sourceRect,
                   const std::vector<OverlayOption::OptionItem>& items);
  void OnClickOptionBackScreen();

  // Openers. A delay below 0.05 s opens at once; a longer one opens later on this manager.
  // A failed connection check opens the lost-network notice (with `closeType` where the
  // opener takes one) and is reported to analytics; `from` names the entry point.
  //
  // Needs internet, the server and the store: ShopDlg with `from` and `closeType`.
  virtual void OpenShopDlg(const std::string& from, DialogType closeType);
  // Needs the server and the store. After the delay: BankDlg with `closeType` as its argument,
  // then both masks lowered. Refused without `isShowTip` (the castle's own offer on arrival),
  // it only lowers both masks; the player's tap is told why.
  void OpenBankDlg(float DelayTime, bool isShowTip, DialogType closeType) override;
  // Needs the server and the store, else only lowers both masks and reports. After the delay:
  // both masks lowered, then SaleDlg with `obj` and `closeType`.
  void OpenSaleDlg(float DelayTime, std::any obj, DialogType closeType);
  // Needs the companion's settings switched on, internet and the server. After the delay the
  // chat status is refreshed behind the loading dialog, then ChatBotDlg opens with `from`.
  void OpenChatBotDlg(const std::string& from, float delayTime);
  // Needs internet and the server. After the delay the publisher link is checked, then
  // TournamentDlg opens with `from`, or the phone-linking dialog.
  void OpenTournamentDlg(const std::string& from, float delayTime);
  // Needs internet and the server. After the delay the publisher link is checked and the
  // current draw fetched, then LuckyDrawDlg opens, or the no-draw pop-up.
  void OpenLuckyDrawDlg(float delayTime);
  // Needs internet and the server. After the delay: the level (10 and above), the publisher
  // link and a display name are checked, then GlobalChatDlg opens with `from`. Without a link
  // or a name it opens the dialog that fixes it and tries again once that dialog is done.
  void OpenGlobalChatDlg(const std::string& from, float delayTime);
  // Nothing without the server. After the delay: marks today's castle pop-up as shown, then
  // LuckyDrawDlg.
  void OpenCastleLuckyDrawDlg(float delayTime);
  // Nothing without the server. After the delay: both masks lowered, then TournamentBannerDlg
  // with `obj` and `closeType`.
  void OpenTournamentBannerDlg(float delayTime, std::any obj, DialogType closeType);
  // After the delay: both masks lowered, then the dialog with `obj` and `closeType`.
  void OpenDailyBonusDlg(float DelayTime, std::any obj, DialogType closeType);
  void OpenGetRewardDlg(float DelayTime, std::any obj, DialogType closeType) override;
  void OpenComboDlg(float DelayTime, std::any obj, DialogType closeType);
  // QemraPhoneVerifyDlg with no argument.
  void OpenQemraPhoneVerifyDlg(DialogType closeType);

  // A global-chat opening waiting for a display name goes on once one is saved.
  void OnDisplayNameChangedForRetry(const std::string& newDisplayName);

  // The entry point of a global-chat opening that waits for a display name; empty when none.
  std::string _globalChatRetryFrom;
  // Set once that waiting opening has been retried.
  bool _globalChatRetryHandled = false;

  // Closes the loading cover without animation; `returns` asks for the return handling.
  void CloseLoading(bool returns = true) override;
 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Dialogs destroyed from outside leave dead handles behind; they count for nothing.
  void DropDestroyed();
  BaseDialog* TopOfStack() const;
  void RemoveFromOpenList(DialogType type);
  // A dialog whose show refused its argument: taken back as if never opened. `pushed`: this
  // opening put it on the return stack.
  void WithdrawRefusedShow(BaseDialog& dialog, bool pushed);
  // Lowers the dialog mask and the castle display's mask.
  void CancelBothMasks();
  // Runs now for a delay below 0.05 s, otherwise as a delayed task of this manager.
  void AfterDelay(float delay, std::function<void()> open);
  // After the delay: both masks lowered, then the dialog of `type`.
  void OpenOfferAfterDelay(DialogType type, float delay, std::any obj, DialogType closeType);
  void OnSceneLoaded(engine::Scene& scene);

  // The online flows, each a routine of this manager.
  engine::Routine RefreshAndOpenChatBot(std::string from);
  engine::Routine CheckTournamentPreconditions(std::string from);
  void OpenTournamentDlgInternal(const std::string& from);
  engine::Routine CheckLuckyDrawPreconditions();
  void OpenLuckyDrawDlgInternal();
  void ShowNoActiveLuckyDrawPopup();
  engine::Routine CheckGlobalChatPreconditions(std::string from);
  void ShowLevelRequirementDialog();
  // The store's own notice: online, but purchases cannot be made.
  void ShowStoreClosed(DialogType closeType);
  engine::Routine RetryGlobalChatAfterDialogClose(std::string from, DialogType dialogType);
  engine::Routine RetryGlobalChatAfterRenameDlgClose();
  // Sends the player to link the publisher account.
  void ShowQemraPhoneVerify();
  bool IsOpen(DialogType type) const;
  // Open, or covered while still on the return stack.
  bool IsStillUp(DialogType type) const;
  void WatchDisplayName();
  void StopWatchingDisplayName();

  static bool HasInternet();
  static bool IsServerConnected();
  // Without internet or a server session: logs why, shows LostNetworkDlg and reports eventId
  // (none when empty); true when the opening is refused.
  bool RefuseWhenOffline(std::string_view feature, std::string_view eventId, const std::string& from,
                         DialogType closeType);
  static bool IsStoreInitialized();
  // The server's game data switches the publisher link check off.
  static bool IsPublisherLinkCheckSkipped();

  int displayNameToken_ = 0;

  int sceneLoadedToken_ = 0;
  int backScreenClickToken_ = 0;
};

}  // namespace game
