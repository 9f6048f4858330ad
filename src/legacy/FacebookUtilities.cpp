// The legacy social component: never signed in; the crash-report upload and the dormant legacy
// save service calls.
#include "legacy/FacebookUtilities.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <exception>
#include <future>
#include <string_view>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsEvents.h"
#include "core/app/GlobalVariables.h"
#include "core/app/SceneTransManager.h"
#include "core/app/SceneType.h"
#include "core/config/GameConfig.h"
#include "core/events/MessageDispatcher.h"
#include "core/hooks/DialogOpener.h"
#include "core/log/DebugUtils.h"
#include "core/log/FormUpload.h"
#include "core/record/UserDataFields.h"
#include "core/record/UserDataManager.h"
#include "core/ui/RemotePicture.h"
#include "engine/loop/Time.h"
#include "engine/objects/SceneManager.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/system/Settings.h"
#include "legacy/NetworkConfig.h"
#include "net/HttpResponse.h"
#include "net/UrlEncoding.h"
#include "online/core/JsonRecord.h"

namespace game {
namespace {

// Long enough for a slow phone network; a hung upload must not hold the worker for ever.
constexpr net::Timeout kUploadTimeout = std::chrono::seconds(30);
// As long as the restore's own timer: a run on virtual time waits this long for the answer.
constexpr net::Timeout kRetrieveRequestTimeout = std::chrono::seconds(3);

// The app version with its dots removed, read as an integer ("1.072" -> "1072").
std::string VersionField() {
  // Leading zeros vanish in the number: "0.9.1" becomes "091" and is sent as "91".
  const std::string version = engine::Application::version();
  std::string digits;
  for (char c : version) {
    if (c != '.') digits += c;
  }
  int64_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  // Three cases fail: no digits at all, a number too large for 64 bits, and text left over, as in
  // "1.2b", where reading stops at the "b". The report still goes out, with version 0.
  if (digits.empty() || error != std::errc() || stop != end) {
    DebugUtils::LogError(DebugType::NetWork, "Crash report: the app version \"" + version +
                                                 "\" is not a number; sent as 0");
    return "0";
  }
  return std::to_string(number);
}

void Send(MessageDispatcherType type, const BusMessage& arg = {}) { MessageDispatcher::Instance().SendMessage(type, arg); }

// Callers skip this while Starting() holds, matching RetrieveData, which opens the loading dialog
// under the opposite condition.
void CloseLoading() {
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CloseDialog(DialogType::LoadingDlg, false, false);
}

// A failed save is logged and goes no further, so the steps that follow a call still run and the
// record in memory keeps its changes.
void SaveRecord() {
  try {
    UserDataManager::Instance().Save(true);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::IO, std::string("The player record was not saved: ") + e.what());
  }
}

}  // namespace

FacebookUtilities::FacebookUtilities() = default;

// Defined here, where RemotePicture is a complete type, because destroying the unique_ptr in
// `pictures_` needs it.
FacebookUtilities::~FacebookUtilities() = default;

void FacebookUtilities::Awake() { ClaimInstance(); }

void FacebookUtilities::OnDestroy() { ReleaseInstance(); }

void FacebookUtilities::LoginWithFacebook() {
  // The player leaves for the login page; coming back is not a return from the desktop.
  GlobalVariables::ResumeFromDesktop = false;
  engine::Debug::Log("[FacebookUtilities] LoginWithFacebook: social sign-in is not available");
}

// The record is saved before the social data is dropped. A logout still waiting for its frame is
// replaced, so the clearing and its message happen once.
void FacebookUtilities::LogOutFacebook() {
  SaveRecord();
  NetworkConfig::isSuccessfulGetDataFromService = false;
  if (logout_.isRunning()) StopCoroutine(logout_);
  logout_ = StartCoroutine(Logout());
}

// Clears the profile and the friend lists one frame later. The message goes last, so listeners
// that read the lists find them already empty.
engine::Routine FacebookUtilities::Logout() {
  co_await engine::NextFrame{};
  myData.reset();
  selfID.clear();
  friendsData.clear();
  sortedFriendsData.clear();
  invitableFriendsData.clear();
  friendsId.clear();
  sendLifeMessages.clear();
  AskLifeMessages.clear();
  // false: signed out.
  Send(MessageDispatcherType::FacebookStatusChanged, false);
}

// The loader is created at the first picture. The address is captured by value because the
// callback may run after the caller's string is gone; an empty error means success.
void FacebookUtilities::GetPictureFromUrl(engine::Image& img, const std::string& url) {
  if (!pictures_) pictures_ = std::make_unique<RemotePicture>();
  pictures_->Load(img, url, "FriendHead", [url](const std::string& error) {
    if (!error.empty()) DebugUtils::LogError(DebugType::NetWork, "Friend picture " + url + " not shown: " + error);
  });
}

// Hiding the game sets the time scale to 0 and showing it sets 1, whatever the scale was before.
void FacebookUtilities::OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

bool FacebookUtilities::TryGetGetFacebookFriends() { return GameConfig::GetFaceBookUserData; }

// A missing key reads as an empty string, the same as a key with an empty value.
std::string FacebookUtilities::GetDataValueForKey(const FriendRecord& dict, const std::string& key) {
  const auto found = dict.find(key);
  return found == dict.end() ? "" : found->second;
}

// Compares level, coins and scrolls and no dates: two records that differ in the castle name alone
// count as equal.
bool FacebookUtilities::CompareDateEqual(const UserData& native, const UserData& cloud) {
  return native.level == cloud.level && native.coin == cloud.coin && native.scrollNum == cloud.scrollNum;
}

void FacebookUtilities::GetMyData() { DebugUtils::Log(DebugType::SDK, NetworkConfig::GetMyFbDataAddress); }

void FacebookUtilities::GetFriendsLevel() { DebugUtils::Log(DebugType::SDK, "GetFriendsLevel"); }

void FacebookUtilities::InviteFriend(const std::vector<std::string>&) { GlobalVariables::ResumeFromDesktop = false; }

void FacebookUtilities::ShareLink() { GlobalVariables::ResumeFromDesktop = false; }

// Reads "id,level" entries joined by "-": "12,5-34,9" gives friend 12 level 5 and friend 34 level
// 9. An entry without a comma throws, which ends the reading and reports that there is no rank;
// entries before it stay applied. Empty text counts as one such entry.
void FacebookUtilities::ProcessFriendsLevel(const std::string& data) {
  try {
    std::size_t start = 0;
    while (start <= data.size()) {
      const std::size_t dash = std::min(data.find('-', start), data.size());
      const std::string entry = data.substr(start, dash - start);
      start = dash + 1;
      const std::size_t comma = entry.find(',');
      if (comma == std::string::npos) throw std::invalid_argument("a friend level without ','");
      const std::string id = entry.substr(0, comma);
      // Takes the text between the first and second comma, so further parts are dropped: "12,5,x"
      // gives "5". Without a second comma the length is oversized and substr stops at the end of
      // the entry.
      const std::string level = entry.substr(comma + 1, entry.find(',', comma + 1) - comma - 1);
      if (const auto friendRecord = friendsData.find(id); friendRecord != friendsData.end()) {
        friendRecord->second["level"] = level;
      } else if (id == selfID && myData) {
        (*myData)["level"] = level;
      } else {
        DebugUtils::Log(DebugType::SDK, "Friend level of an unknown id: " + id);
      }
    }
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::SDK, std::string("Friend levels not read: ") + e.what());
    Send(MessageDispatcherType::NoFriendRankInfo);
  }
}

// Builds the new list aside and stores it at the end. A level that is not a number throws, which
// leaves the old list in place and sends no message.
void FacebookUtilities::SortFriendData() {
  try {
    SortedFriends sorted;
    // The player is added even without any data, whereas friends are taken only once they have a
    // level.
    sorted.emplace_back(selfID, myData.value_or(FriendRecord{}));
    for (const auto& [id, record] : friendsData) {
      if (record.contains("level")) sorted.emplace_back(id, record);
    }
    // A single entry needs no order, so its level is not parsed and may be missing.
    if (sorted.size() > 1) {
      // Levels are compared as numbers, since as text "9" would rank above "10". Each is paired
      // with its index, so the records themselves are moved just once, after sorting.
      std::vector<std::pair<int64_t, std::size_t>> order;
      for (std::size_t i = 0; i < sorted.size(); ++i) {
        order.emplace_back(std::stoll(GetDataValueForKey(sorted[i].second, "level")), i);
      }
      // Highest level first. Equal levels may come out in any order, as std::sort does not keep
      // the original one.
      std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      SortedFriends byLevel;
      for (const auto& [level, index] : order) byLevel.push_back(std::move(sorted[index]));
      sorted = std::move(byLevel);
    }
    sortedFriendsData = std::move(sorted);
    // The list is read from sortedFriendsData.
    Send(MessageDispatcherType::CompleteFriendSort);
  } catch (const std::exception& e) {
    DebugUtils::LogError(DebugType::SDK, std::string("Friend data is not correct.") + e.what());
  }
}

// The latest report wins: an upload still running is stopped. Without an address, or with one that
// the check refuses, nothing is sent.
void FacebookUtilities::SendBugInfo(const std::string& info) {
  if (upload_.isRunning()) StopCoroutine(upload_);
  const std::string url = engine::Settings::Get(kCrashReportUrlSetting).value_or("");
  if (url.empty()) {
    DebugUtils::LogError(DebugType::NetWork, "Crash report not sent: no endpoint is set");
    return;
  }
  if (!NetworkConfig::CheckUploadAddress(url, "Crash report")) return;
  net::FormFields fields = {{"data", info}, {"platform", "Android"}, {"version", VersionField()}};
  upload_ = StartCoroutine(Upload(url, std::move(fields)));
}

// Address and fields are taken by value, as the coroutine continues after SendBugInfo has returned
// and its locals are gone.
engine::Routine FacebookUtilities::Upload(std::string url, net::FormFields fields) {
  const net::HttpResponse result = co_await FormUpload::Post(std::move(url), fields, kUploadTimeout);
  if (result.Ok()) {
    DebugUtils::Log(DebugType::NetWork, "commit bugs success.");
  } else {
    engine::Debug::LogError(result.error + "   commit bug");
  }
}

void FacebookUtilities::SendData(const std::string& url) {
  if (!NetworkConfig::CheckUploadAddress(url, "Legacy data")) return;
  // No handle is kept, so unlike the other requests these are not replaced by a later one and may
  // overlap.
  StartCoroutine(Post(url, {}));
}

engine::Routine FacebookUtilities::Post(std::string url, net::FormFields fields) {
  const net::HttpResponse result = co_await FormUpload::Post(std::move(url), fields, kUploadTimeout);
  if (!result.Ok()) DebugUtils::LogError(DebugType::NetWork, result.error);
  DebugUtils::Log(DebugType::NetWork, result.Header("response"));
}

void FacebookUtilities::SaveAllData(const UserData& data) {
  // The record is turned into text at once, so changes made during the upload do not get into it.
  const std::string json = RecordToJson(data);
  if (save_.isRunning()) StopCoroutine(save_);
  const std::string url = NetworkConfig::SaveAllDataAddress();
  if (url.empty()) {
    engine::Debug::Log("NetWork : Legacy save not sent: no address is set");
    return;
  }
  if (!NetworkConfig::CheckUploadAddress(url, "Legacy save")) return;
  save_ = StartCoroutine(Save(url, {{"id", ""}, {"data", json}}));
}

engine::Routine FacebookUtilities::Save(std::string url, net::FormFields fields) {
  const net::HttpResponse result = co_await FormUpload::Post(std::move(url), fields, kUploadTimeout);
  if (!result.Ok()) {
    DebugUtils::LogError(DebugType::NetWork, "Legacy save failed: " + result.error);
    co_return;
  }
  DebugUtils::Log(DebugType::NetWork, result.Header("response"));
  if (saveDataCallback) {
    // Moved out and cleared before the call, so it runs once, and a callback that sets a new one
    // does not have it wiped afterwards. A failed save returns earlier and keeps the callback for
    // the next attempt.
    const std::function<void()> callback = std::move(saveDataCallback);
    saveDataCallback = nullptr;
    callback();
  }
}

// Starts the request and a timer side by side; whichever finishes first stops the other.
// `isConnectTimeOut` is true from here until a response comes, so it stays true after a timeout.
void FacebookUtilities::RetrieveData(const std::string& id, bool isCheckUserData) {
  isConnectTimeOut = true;
  if (retrieve_.isRunning()) StopCoroutine(retrieve_);
  // A timer left from an earlier call would cut off the new request.
  if (timeOut_.isRunning()) StopCoroutine(timeOut_);
  const std::string base = NetworkConfig::GetDataAddress();
  // Only https (or this machine): the answer may replace the whole record.
  if (base.empty() || !NetworkConfig::CheckUploadAddress(base, "Legacy restore")) {
    if (base.empty()) engine::Debug::Log("NetWork : Legacy restore not asked: no address is set");
    return;
  }
  if (!Starting()) {
    if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->ShowDialog(DialogType::LoadingDlg, {}, DialogType::None);
  }
  // The id is escaped before it joins the address, a space becoming "%20", so its characters
  // cannot change the address's structure.
  retrieve_ = StartCoroutine(Retrieve(base + net::UrlEncode(id, net::SpaceEncoding::Percent), id, isCheckUserData));
  timeOut_ = StartCoroutine(RetrieveTimeOut());
}

// Runs to its end when no response came in time: it gives up the request and marks the restore as
// unsuccessful. Nothing in the local record is touched.
engine::Routine FacebookUtilities::RetrieveTimeOut() {
  co_await engine::WaitForSeconds{kRetrieveTimeOutSeconds};
  if (!Starting()) CloseLoading();
  if (retrieve_.isRunning()) StopCoroutine(retrieve_);
  NetworkConfig::isSuccessfulGetDataFromService = false;
}

engine::Routine FacebookUtilities::Retrieve(std::string url, std::string id, bool isCheckUserData) {
  const net::HttpResponse result = co_await FormUpload::Get(std::move(url), kRetrieveRequestTimeout);
  // Stopped before anything else, so the timer cannot fire during the handling and undo its
  // result.
  if (timeOut_.isRunning()) StopCoroutine(timeOut_);
  // False after a failed response as well: it says that the wait ended, not that the restore
  // worked.
  isConnectTimeOut = false;
  if (!result.Ok()) {
    DebugUtils::LogError(DebugType::NetWork, "Legacy restore failed: " + result.error);
    NetworkConfig::isSuccessfulGetDataFromService = false;
    if (!Starting()) CloseLoading();
    co_return;
  }
  RetrieveSettled(id, isCheckUserData, result.body);
}

// Settles the restore in one of four ways: a broken answer changes nothing, differing records are
// either offered for comparison or taken over, matching ones just pass on the account id, and with
// no record to check the requested id is stored.
void FacebookUtilities::RetrieveSettled(const std::string& id, bool isCheckUserData, const std::string& body) {
  UserDataManager& records = UserDataManager::Instance();
  if (isCheckUserData && body != "NoData") {
    std::optional<UserData> downloaded = WholeRecordFromJson(body);
    if (!downloaded) {
      // Anything but a whole record keeps the local one untouched.
      DebugUtils::LogError(DebugType::NetWork, "Legacy restore: the answer is not a whole player record; kept the local one");
      if (!Starting()) CloseLoading();
      return;
    }
    // Kept as a member as well, so the download outlasts this call while the player compares the
    // two records.
    userData = *downloaded;
    const bool equal = CompareDateEqual(records.userData(), *downloaded);
    // Both tests look at the local record and so must come before SetUserData replaces it.
    const bool fresh = records.userData().isNewData();
    DialogOpener* dialogs = DialogOpener::Instance();
    // A local record with progress is not overwritten without asking: level 12 here against level
    // 15 downloaded opens the comparison, while the same download over new data is taken directly.
    if (!equal && !fresh) {
      AnalyticsEvents::SendEvent("DataRecovery", {{"DataRecovery", "ShowCompareDataDlg"}});
      if (dialogs != nullptr) dialogs->ShowDialog(DialogType::CompareDataDlg, *downloaded, DialogType::None);
    } else if (!equal) {
      if (!Starting()) CloseLoading();
      records.SetUserData(*downloaded);
      if (dialogs != nullptr) dialogs->CloseAllDialogs();
      NetworkConfig::isSuccessfulGetDataFromService = true;
      SaveRecord();
      // The scene was set up from the old record, so it is reloaded, after the save, to pick up
      // the new one.
      ReloadUnlessLogo();
    } else {
      if (!Starting()) CloseLoading();
      NetworkConfig::isSuccessfulGetDataFromService = true;
      // The records match in what is compared, so the local one stays and takes over just the
      // account id.
      records.userData().facebookId = downloaded->facebookId;
      SaveRecord();
    }
    return;
  }
  if (!Starting()) CloseLoading();
  NetworkConfig::isSuccessfulGetDataFromService = true;
  records.userData().facebookId = id;
  SaveRecord();
}

void FacebookUtilities::ReloadUnlessLogo() {
  // The logo scene is left to run on; from other scenes the game returns to the loading scene.
  if (engine::SceneManager::GetActiveScene().name() == SceneTypeName(SceneType::LogoScene)) return;
  if (SceneTransManager* scenes = SceneTransManager::Instance()) scenes->ChangeSceneWithEffect(SceneType::LoadingScene);
}

void FacebookUtilities::SubmitCurrentLevel() {
  if (submit_.isRunning()) StopCoroutine(submit_);
  submit_ = StartCoroutine(SubmitLevel());
}

engine::Routine FacebookUtilities::SubmitLevel() {
  DebugUtils::Log(DebugType::SDK, "SubmitCurrentLevel");
  // This co_return is what makes the function a coroutine, as its body waits for nothing.
  co_return;
}

void FacebookUtilities::GetFriendsLevelCallback(const std::string& url) {
  if (friendsLevel_.isRunning()) StopCoroutine(friendsLevel_);
  if (!NetworkConfig::CheckUploadAddress(url, "Friend levels")) {
    // A refused address is answered like an empty result, so whoever waits for the ranking still
    // hears an outcome.
    Send(MessageDispatcherType::NoFriendRankInfo);
    return;
  }
  friendsLevel_ = StartCoroutine(FriendsLevel(url));
}

engine::Routine FacebookUtilities::FriendsLevel(std::string url) {
  const net::HttpResponse result = co_await FormUpload::Get(std::move(url), kUploadTimeout);
  // A failed request, an empty body and "NoData" all mean no ranking; just the failure is logged
  // as an error.
  if (!result.Ok() || result.body.empty() || result.body == "NoData") {
    if (!result.Ok()) DebugUtils::LogError(DebugType::NetWork, "Friend levels failed: " + result.error);
    Send(MessageDispatcherType::NoFriendRankInfo);
    co_return;
  }
  ProcessFriendsLevel(result.body);
  SortFriendData();
}

std::string FacebookUtilities::RecordToJson(const UserData& data) {
  // The ordered type writes the fields in the order ForEach visits them, where plain nlohmann json
  // would sort them by name.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  UserDataFields::ForEach([&](const char* name, auto member) {
    using M = std::remove_cvref_t<decltype(data.*member)>;
    json[name] = json_record_detail::Codec<M>::Write(data.*member);
  });
  return json.dump();
}

// Accepts a record when each field is present and readable, and otherwise returns nothing. Were a
// missing field let through, its default value would pass for downloaded data and could replace
// the player's real value. Extra names in the text are ignored.
std::optional<UserData> FacebookUtilities::WholeRecordFromJson(const std::string& text) {
  // With exceptions switched off, malformed text gives a discarded value, which the next check
  // turns into an empty result.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  UserData read;
  bool whole = true;
  UserDataFields::ForEach([&](const char* name, auto member) {
    // The visit cannot be broken off from inside, so after the first bad field the remaining ones
    // are passed over.
    if (!whole) return;
    const auto value = json.find(name);
    if (value == json.end()) {
      whole = false;
      return;
    }
    using M = std::remove_cvref_t<decltype(read.*member)>;
    try {
      json_record_detail::Codec<M>::Read(*value, read.*member);
    } catch (const std::exception&) {
      // A value of the wrong type makes the read throw; it is caught here, so callers see an empty
      // result and no exception.
      whole = false;
    }
  });
  if (!whole) return std::nullopt;
  return read;
}

}  // namespace game
