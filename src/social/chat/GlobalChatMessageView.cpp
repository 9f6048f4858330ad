// The global chat row's options: friend request and report.
#include "social/chat/GlobalChatMessageView.h"

#include <memory>

#include "core/config/GeneralPopUpDlgData.h"
#include "core/text/TextLabel.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/objects/GameObject.h"
#include "nakama/Session.h"
#include "online/core/AsyncTask.h"
#include "online/core/NakamaManager.h"
#include "online/services/NakamaReportHandler.h"
#include "social/chat/IChatMessageData.h"
#include "social/screens/FriendRequestFlowHelper.h"

namespace game {

// Offers two actions on another player's message and carries the chosen one through. Opening the
// options copies the sender and text out of the row, and the chosen action works from those
// copies. A report runs as a coroutine that waits for the answer without blocking and ends in a
// popup, whether it succeeded or not. Replaceable static functions can take the place of the
// report call and the friend flow.
void GlobalChatMessageView::Start() {
  // Touches on the text reach the controls under it.
  if (TextLabel* label = messageText.get()) label->SetRaycastTarget(false);
}

void GlobalChatMessageView::OnMoreOptionClicked() {
  const IChatMessageData* data = CurrentData;
  // Copied now because the row may be recycled and given another message while the options are
  // open; the report must still name the message that was touched.
  const std::string senderId = data != nullptr ? data->SenderId() : std::string();
  const std::string senderName = data != nullptr ? data->SenderName() : std::string();
  const std::string text = data != nullptr ? data->Text() : std::string();
  // Also ends the call for a row with no message, as the id is then empty.
  if (senderId.empty()) return;
  NakamaManager* online = NakamaManager::instance();
  // One's own message has no options. Without a session the sender can't be compared, so the
  // options do open.
  if (online != nullptr && online->session && online->session->UserId() == senderId) return;
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  if (manager == nullptr) return;
  // The actions run later, when the row may be destroyed; each one resolves this handle first and
  // does nothing if it is empty.
  engine::Handle<GlobalChatMessageView> self(this);
  manager->OpenOptions(_optionTargetPointRect.get(),
                       {{"درخواست دوستی",
                         [self, senderId] {
                           GlobalChatMessageView* row = self.get();
                           if (row == nullptr) return;
                           if (startAddFriendFlow) {
                             startAddFriendFlow(*row, senderId);
                           } else {
                             FriendRequestFlowHelper::StartAddFriendFlowDirect(row, senderId);
                           }
                         }},
                        {"گزارش تخلف", [self, senderId, senderName, text] {
                           if (GlobalChatMessageView* row = self.get()) {
                             row->StartCoroutine(row->ReportUserCoroutine(senderId, senderName, text));
                           }
                         }}});
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it is suspended.
engine::Routine GlobalChatMessageView::ReportUserCoroutine(std::string senderId, std::string senderName,
                                                           std::string messageContent) {
  NakamaManager* online = NakamaManager::instance();
  if (online == nullptr || !online->IsOnline()) {
    ShowReportResultPopup(false, "اتصال به سرور برقرار نیست.");
    co_return;
  }
  if (!reportUser) {
    // The report client itself.
    using Response = NakamaReportHandler::ReportUserResponse;
    AsyncTask::Outcome<std::shared_ptr<Response>> sent;
    const std::shared_future<std::shared_ptr<Response>> call =
        NakamaReportHandler::ReportUserAsync(senderId, senderName, messageContent).AsFuture();
    co_await AsyncTask::Await(call, sent);
    // Null stands for a call that did not complete as well as for an empty answer, and the failure
    // text is then asked for with that null. The pointer stays valid because sent keeps the answer
    // alive to the end of this block.
    const Response* response = sent.completed() && sent.value ? sent.value->get() : nullptr;
    if (response != nullptr && response->success) {
      ShowReportResultPopup(true, "گزارش شما ثبت شد.");
    } else {
      ShowReportResultPopup(false, NakamaReportHandler::GetReportFailureMessage(response));
    }
    co_return;
  }
  AsyncTask::Outcome<std::optional<ReportAnswer>> outcome;
  std::shared_future<std::optional<ReportAnswer>> task = reportUser(senderId, senderName, messageContent);
  // An invalid future can't be awaited, so outcome stays as it was constructed.
  if (task.valid()) co_await AsyncTask::Await(task, outcome);
  // A faulted call has no answer to draw a message from, so it gets a fixed text and never reaches
  // reportFailureMessage.
  if (outcome.state == AsyncTask::Outcome<std::optional<ReportAnswer>>::State::Faulted) {
    ShowReportResultPopup(false, "خطا در ارسال گزارش.");
    co_return;
  }
  // Two layers become one: no result from the task and a result without an answer both end as
  // nullopt, which is treated as a failure below.
  const std::optional<ReportAnswer> answer = outcome.value ? *outcome.value : std::nullopt;
  if (answer && answer->success) {
    ShowReportResultPopup(true, "گزارش شما ثبت شد.");
    co_return;
  }
  ShowReportResultPopup(false, reportFailureMessage ? reportFailureMessage(answer) : "خطا در ارسال گزارش.");
}

void GlobalChatMessageView::ShowReportResultPopup(bool success, const std::string& message) {
  DialogManagerTemp* manager = DialogManagerTemp::Instance();
  // With no dialog manager the result is dropped silently.
  if (manager == nullptr) return;
  auto data = std::make_shared<GeneralPopUpDlgData>();
  data->hasCancelButton = false;
  data->title = success ? "گزارش تخلف" : "خطا";
  data->content = message;
  manager->ShowDialog(DialogType::GeneralPopUpDlg, data, DialogType::None);
}

}  // namespace game
