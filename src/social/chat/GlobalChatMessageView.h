// A chat row with an options control: on someone else's message it offers a friend request to
// the sender and a report of the message.
#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/objects/Handle.h"
#include "engine/ui/RectTransform.h"
#include "social/chat/ChatViewItem.h"

namespace game {

class GlobalChatMessageView : public ChatViewItem {
 public:
  // The report client's answer.
  struct ReportAnswer {
    bool success = false;
    std::string message;
  };
  using ReportUser = std::function<std::shared_future<std::optional<ReportAnswer>>(
      const std::string& reportedUserId, const std::string& senderName, const std::string& messageText)>;
  using FailureMessage = std::function<std::string(const std::optional<ReportAnswer>& answer)>;
  using AddFriend = std::function<void(engine::Component& owner, const std::string& userId)>;
  // Stand-ins for the report client and the add-friend flow (tests set them); unset, the row
  // calls the real ones.
  static inline ReportUser reportUser;
  static inline FailureMessage reportFailureMessage;
  static inline AddFriend startAddFriendFlow;

  // Where the options open.
  engine::Handle<engine::RectTransform> _optionTargetPointRect;

  void OnMoreOptionClicked();
  engine::Routine ReportUserCoroutine(std::string senderId, std::string senderName, std::string messageContent);
  static void ShowReportResultPopup(bool success, const std::string& message);

 protected:
  void Start() override;
};

}  // namespace game
