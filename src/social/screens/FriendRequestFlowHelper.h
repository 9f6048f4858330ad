// Asking another player, met in the chat or on a ranking, to be a friend. The request costs
// coins (taken only after the server accepted it). Every step that waits runs as a routine on
// the caller's component, so the flow ends quietly when that component goes away.
#pragma once

#include <cstdint>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class RectTransform;
}

namespace game {

class FriendRequestFlowHelper {
 public:
  // From a ranking row's more-options button: the option menu beside `anchorRect` offers the
  // request, unless the target is the player or already in the friend list in any state.
  static void StartAddFriendFlow(engine::Component* owner, const std::string& targetUserId,
                                 const engine::RectTransform* anchorRect);
  // From a chat row, whose own menu offered the request: straight to the confirmation.
  static void StartAddFriendFlowDirect(engine::Component* owner, const std::string& targetUserId);

  // The price and a question; OK sends the request on `owner`.
  static void ShowConfirmationPopup(engine::Component* owner, const std::string& targetUserId);
  // Checks the connection and the coins, sends the request and takes the price on success.
  static engine::Routine SendFriendRequestAndShowPopup(std::string targetUserId);
  // Too few coins; OK opens the shop.
  static void ShowInsufficientCoinsPopup(int32_t requiredCoins, int32_t currentCoins);
  static void ShowResultPopup(bool success, const std::string& message);

 private:
  static engine::Routine CheckFriendThenOffer(std::string targetUserId, engine::Handle<engine::Component> owner,
                                              const engine::RectTransform* anchorRect, bool direct);
  static void Start(engine::Component* owner, const std::string& targetUserId,
                    const engine::RectTransform* anchorRect, bool direct);
};

}  // namespace game
