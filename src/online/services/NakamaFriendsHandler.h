// The player's friends and the friend invitations the player received, as rows for the friends
// panel, and the changes of a friendship by one user id. Nothing is kept between calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "nakama/ApiTypes.h"
#include "online/core/ServerTask.h"

namespace game {

// One friend (State 0) or received invitation (State 2).
struct FriendRowData {
  std::string UserId;
  // The display name, or the user name when that is empty.
  std::string DisplayName;
  std::string Username;
  // "0" when the user has none.
  std::string AvatarId;
  std::string FrameId;
  int32_t State = 0;

  bool operator==(const FriendRowData&) const = default;
};

class NakamaFriendsHandler {
 public:
  // The most friend entries read in one call; only that first page is read.
  static constexpr int FriendsListLimit = 500;
  static constexpr int32_t StateFriend = 0;
  static constexpr int32_t StateInvitationReceived = 2;

  // Received invitations first, then friends; empty without a connection (or after a warning).
  static ServerTask<std::vector<FriendRowData>> GetFriendsAndRequestsAsync();
  // False for an empty id or without a connection (no call), or after a warning.
  static ServerTask<bool> SendFriendRequestAsync(const std::string& userId);
  static ServerTask<bool> AcceptRequestAsync(const std::string& userId);
  static ServerTask<bool> DeclineRequestAsync(const std::string& userId);
  static ServerTask<bool> RemoveFriendAsync(const std::string& userId);
  // True when the user stands in the friend list in any state (an invitation either way, a block).
  static ServerTask<bool> IsUserInFriendListAsync(const std::string& userId);

  // The row of one entry; none without a user.
  static std::optional<FriendRowData> RowOf(const nakama::Friend& entry);
  // The rows of friends and received invitations, invitations first.
  static std::vector<FriendRowData> RowsOf(const std::vector<nakama::Friend>& entries);

 private:
  static ServerTask<bool> ChangeAsync(const char* operation, bool add, std::string userId);
};

}  // namespace game
