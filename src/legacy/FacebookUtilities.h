// The legacy social component on the boot object. Its sign-in is never there, so it is never
// signed in and its maps stay empty; it also carries the crash-report upload and the legacy
// save service's whole-record save and restore (which nothing starts).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "core/record/UserData.h"
#include "engine/loop/Coroutine.h"
#include "engine/loop/Routine.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "net/HttpRequest.h"

namespace engine {
class Image;
}

namespace game {

class RemotePicture;

class FacebookUtilities : public engine::Component, public SingletonComponent<FacebookUtilities> {
 public:
  // A friend's record: "name", "picture" (an image address) and "level".
  using FriendRecord = std::map<std::string, std::string>;
  using SortedFriends = std::vector<std::pair<std::string, FriendRecord>>;

  // The setting that holds the crash-report endpoint (a full https address, or http on this
  // machine).
  static constexpr const char* kCrashReportUrlSetting = "legacy.crashReportUrl";
  // How long a restore waits for the legacy save service.
  static constexpr float kRetrieveTimeOutSeconds = 3.0f;

  // The component the boot object carries; null before it wakes.
  static FacebookUtilities* instance() { return Current(); }

  std::map<std::string, FriendRecord> friendsData;
  std::optional<FriendRecord> myData;
  std::string selfID;
  SortedFriends sortedFriendsData;
  std::map<std::string, FriendRecord> invitableFriendsData;
  std::vector<std::string> friendsId;
  // Friend's social id -> message id: lives asked of the player, lives sent to the player.
  std::map<std::string, std::string> sendLifeMessages;
  std::map<std::string, std::string> AskLifeMessages;
  // Run once after the next successful whole-record save.
  std::function<void()> saveDataCallback;
  bool isSuccess = false;
  bool isConnectTimeOut = true;
  // The record a restore downloaded.
  std::optional<UserData> userData;
  // Whether the boot object is still starting (the boot sets it); a restore then opens no
  // loading dialog.
  std::function<bool()> isBootStarting;

  static bool CheckFacebookLogin() { return false; }
  static bool CheckFacebookInit() { return false; }
  static std::string GetCurrentLoginUserId() { return ""; }
  // The legacy login only marks that an outside activity begins.
  void LoginWithFacebook();
  // Saves, forgets the restore's outcome and, one frame later, every social datum.
  void LogOutFacebook();
  // The picture at `url` is shown in `img` once it arrives (cached).
  void GetPictureFromUrl(engine::Image& img, const std::string& url);
  // The social client's pause while its own screens cover the game.
  static void OnHideUnity(bool isGameShown);
  static bool TryGetGetFacebookFriends();
  static std::string GetDataValueForKey(const FriendRecord& dict, const std::string& key);
  // Same level, coins and scrolls.
  static bool CompareDateEqual(const UserData& native, const UserData& cloud);

  void InitFacebookSDK() {}
  void InitCallback() {}
  void ActivateFacebookSDK() {}
  void GetFacebookFriends() {}
  void GetInvitableFriendsData() {}
  void AskFriend() {}
  void GetAllData(bool) {}
  void GetMyData();
  void GetFriendsLevel();
  void InviteFriend(const std::vector<std::string>& friendIDs);
  void ShareLink();

  // "id,level" records joined by "-": the levels of known friends and of the player; a reply
  // that does not read sends NoFriendRankInfo.
  void ProcessFriendsLevel(const std::string& data);
  // The player and every friend with a level, highest level first, then CompleteFriendSort.
  void SortFriendData();

  // Posts the report as the form fields "data", "platform" and "version" to the crash-report
  // endpoint, replacing an upload still waiting for its answer. The answer is only logged; a
  // failure is not retried. Main thread.
  void SendBugInfo(const std::string& info);
  // Posts an empty form; the outcome is only logged.
  void SendData(const std::string& url);
  // The whole record as JSON to the legacy save service, replacing a save under way.
  void SaveAllData(const UserData& data);
  // Asks the legacy save service for the record saved under `id` (see the restore's steps).
  void RetrieveData(const std::string& id, bool isCheckUserData);
  void SubmitCurrentLevel();
  // The levels of the player's friends from the ranking service.
  void GetFriendsLevelCallback(const std::string& url);

  // The whole record as the legacy save service keeps it, and back: every field of the record
  // must be there and read, else nothing.
  static std::string RecordToJson(const UserData& data);
  static std::optional<UserData> WholeRecordFromJson(const std::string& text);
  // Behind the curtain to the loading scene, unless the game is still at its logo.
  static void ReloadUnlessLogo();

  FacebookUtilities();
  ~FacebookUtilities() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Starting() const { return isBootStarting && isBootStarting(); }
  void RetrieveSettled(const std::string& id, bool isCheckUserData, const std::string& body);
  engine::Routine Upload(std::string url, net::FormFields fields);
  engine::Routine Logout();
  engine::Routine Post(std::string url, net::FormFields fields);
  engine::Routine Save(std::string url, net::FormFields fields);
  engine::Routine Retrieve(std::string url, std::string id, bool isCheckUserData);
  engine::Routine RetrieveTimeOut();
  engine::Routine SubmitLevel();
  engine::Routine FriendsLevel(std::string url);

  engine::Coroutine upload_;
  engine::Coroutine logout_;
  engine::Coroutine save_;
  engine::Coroutine retrieve_;
  engine::Coroutine timeOut_;
  engine::Coroutine submit_;
  engine::Coroutine friendsLevel_;
  std::unique_ptr<RemotePicture> pictures_;
};

}  // namespace game
