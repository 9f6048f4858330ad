// The account service.
#include "online/services/NakamaAccountHandler.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/app/MainThreadDispatcher.h"
#include "engine/system/Debug.h"
#include "engine/system/PlayerPrefs.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "online/core/NakamaConfig.h"
#include "online/core/NakamaManager.h"
#include "online/core/NakamaRPCUtility.h"

namespace game {

namespace {

// Keeps the signed-in player's account and serves its username, display name, avatar and frame
// from it. A sign-in starts a fetch whose result StoreAccount keeps in _account; the getters fetch
// only when none is held, then answer from it. The setters send the change, fetch the account
// again, update the cached text and then post the change event. The work runs in static coroutines
// that hold a handle instead of this, since the component may be destroyed during a wait, so the
// handle is looked up again afterwards.
constexpr const char* kTag = "[NakamaAccountHandler] ";

void Error(const std::string& line) { engine::Debug::LogError(kTag + line); }

// The server answered a call with an error (as opposed to no answer or a fault of our own).
class ServerRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failed answer as the setters tell it apart: the server's refusal, or no answer at all.
template <class T>
T TakeOrThrow(nakama::Result<T> answer) {
  if (answer.Ok()) return std::move(*answer.value);
  // Status 0 is taken as no answer, while a 404, say, becomes a ServerRefusal. As ServerRefusal is
  // itself a runtime_error, callers must catch it before std::exception.
  if (answer.error.httpStatus == 0) throw std::runtime_error(answer.error.message);
  throw ServerRefusal(answer.error.message);
}

// The texts of one changeable field.
struct FieldTexts {
  const char* empty;
  const char* failed;
  const char* exception;
};

}  // namespace

// Yields a client and session taken together, or nothing when either is absent or the manager is
// offline. An operation passes this one pair through its steps.
std::optional<NakamaAccountHandler::Connection> NakamaAccountHandler::Online() {
  const NakamaManager* manager = NakamaManager::instance();
  if (manager == nullptr || !manager->isOnline || !manager->client || !manager->session) return std::nullopt;
  return Connection{manager->client, manager->session};
}

void NakamaAccountHandler::Awake() {
  // A component that cannot claim the instance stops here, so it never subscribes to sign-ins.
  if (!ClaimInstance()) return;
  try {
    _debugLogging = NakamaConfig::GetDefault().debugLogging;
  } catch (const std::exception&) {
    // A configuration that cannot be read only turns verbose logging off; the subscription below
    // is still attempted.
    _debugLogging = false;
  }
  cachedUsername = engine::PlayerPrefs::GetString(CachedUsernameKey, "");
  if (NakamaManager* manager = NakamaManager::instance()) {
    authToken_ = manager->OnAuthenticationSuccess.Add([this] { OnAuthenticated(); });
  }
}

void NakamaAccountHandler::OnDestroy() {
  if (authToken_ != 0) {
    // The subscribed callback holds a bare this, so it has to be removed before the component
    // goes.
    if (NakamaManager* manager = NakamaManager::instance()) manager->OnAuthenticationSuccess.Remove(authToken_);
    authToken_ = 0;
  }
  ReleaseInstance();
}

void NakamaAccountHandler::Verbose(const std::string& line) const {
  if (_debugLogging) engine::Debug::Log(kTag + line);
}

void NakamaAccountHandler::OnAuthenticated() {
  // The task is not awaited, which is why RefreshAfterSignIn catches and logs its own failures.
  if (const std::optional<Connection> with = Online()) RefreshAfterSignIn(this, *with);
}

ServerTask<void> NakamaAccountHandler::RefreshAfterSignIn(engine::Handle<NakamaAccountHandler> self, Connection with) {
  try {
    co_await FetchAccountAsync(self, with);
  } catch (const std::exception& e) {
    Error(std::string("Failed to fetch the account: ") + e.what());
  }
}

void NakamaAccountHandler::StoreAccount(nakama::Account account) {
  // The account is kept even when its username is empty; the early return only preserves the
  // previously cached name, in memory and in the stored settings.
  _account = std::move(account);
  const std::string& name = _account->user.username;
  if (name.empty()) return;
  cachedUsername = name;
  engine::PlayerPrefs::SetString(CachedUsernameKey, name);
  engine::PlayerPrefs::Save();
}

// Throws on failure through TakeOrThrow, leaving the account held so far unchanged. When the
// component has gone by the time the answer arrives, the answer is dropped.
ServerTask<void> NakamaAccountHandler::FetchAccountAsync(engine::Handle<NakamaAccountHandler> self, Connection with) {
  using Got = nakama::Result<nakama::Account>;
  // A named awaitable: GCC 12 mishandles temporaries holding capturing lambdas in coroutines.
  OnMainThread<Got> call([with](OnMainThread<Got>::Done done) {
    with.client->GetAccount(*with.session, [done = std::move(done)](const Got& answer) { done(answer); });
  });
  nakama::Account account = TakeOrThrow(co_await call);
  if (NakamaAccountHandler* handler = self.get()) handler->StoreAccount(std::move(account));
}

std::string& NakamaAccountHandler::CacheOf(Field field) {
  switch (field) {
    case Field::DisplayName:
      return cachedDisplayName;
    case Field::Avatar:
      return cachedAvatarId;
    case Field::Frame:
      break;
  }
  return cachedFrameId;
}

// Reads cosmetics.frameId: {"cosmetics":{"frameId":"12"}} gives 12, and a whole number 7 gives the
// text 7. Empty text, JSON null, an absent or null member and an empty id give 0 silently; a wrong
// type gives 0 with a warning. A fraction such as 1.5 counts as a wrong type.
std::string NakamaAccountHandler::ParseFrameIdFromMetadata(std::string_view metadataJson) {
  if (metadataJson.empty()) return "0";
  const nlohmann::json metadata = nlohmann::json::parse(metadataJson, nullptr, false);
  const char* problem = nullptr;
  std::string frame;
  if (metadata.is_discarded()) {
    problem = "not JSON";
  } else if (metadata.is_object()) {
    const auto cosmetics = metadata.find("cosmetics");
    if (cosmetics != metadata.end() && cosmetics->is_object()) {
      const auto id = cosmetics->find("frameId");
      if (id != cosmetics->end() && id->is_string()) {
        frame = id->get<std::string>();
      } else if (id != cosmetics->end() && id->is_number_integer()) {
        frame = id->dump();
      } else if (id != cosmetics->end() && !id->is_null()) {
        problem = "\"frameId\" is not a text";
      }
    } else if (cosmetics != metadata.end() && !cosmetics->is_null()) {
      problem = "\"cosmetics\" is not an object";
    }
  } else if (!metadata.is_null()) {
    problem = "not a JSON object";
  }
  if (problem != nullptr) {
    engine::Debug::LogWarning(std::string(kTag) + "Failed to parse frame ID from metadata: " + problem);
    return "0";
  }
  return frame.empty() ? "0" : frame;
}

ServerTask<bool> NakamaAccountHandler::EnsureAccountAsync(engine::Handle<NakamaAccountHandler> self) {
  const std::optional<Connection> with = Online();
  if (!with) {
    Error("Not Online");
    co_return false;
  }
  // An account already held is used as it is, without a new fetch. A fetch failure passes on to
  // the caller as an exception. The result can be true with the component gone, so callers check
  // the handle again.
  if (self && !self->_account) co_await FetchAccountAsync(self, *with);
  co_return true;
}

ServerTask<std::optional<std::string>> NakamaAccountHandler::GetFieldAsync(engine::Handle<NakamaAccountHandler> self,
                                                                           Field field) {
  const bool online = co_await EnsureAccountAsync(self);
  if (!online) co_return std::nullopt;
  NakamaAccountHandler* handler = self.get();
  if (handler == nullptr) co_return std::nullopt;
  std::string& cache = handler->CacheOf(field);
  std::string value = cache;
  // The held account takes precedence over the cached text, which is used only when there is no
  // account.
  if (handler->_account) {
    const nakama::User& user = handler->_account->user;
    value = field == Field::DisplayName ? user.display_name
            : field == Field::Avatar    ? user.avatar_url
                                        : ParseFrameIdFromMetadata(user.metadata);
    cache = value;
  }
  // An empty avatar or frame becomes 0, while an empty display name stays empty.
  if (value.empty()) value = field == Field::DisplayName ? "" : "0";
  cache = value;
  handler->Verbose(std::string(field == Field::DisplayName ? "Display name: " : field == Field::Avatar ? "Avatar ID: " : "Frame ID: ") +
                   value);
  co_return value;
}

ServerTask<std::optional<std::string>> NakamaAccountHandler::GetUserNameAsync(engine::Handle<NakamaAccountHandler> self) {
  const bool online = co_await EnsureAccountAsync(self);
  if (!online) co_return std::nullopt;
  NakamaAccountHandler* handler = self.get();
  const std::string name = handler != nullptr && handler->_account ? handler->_account->user.username : std::string();
  if (name.empty()) {
    Error("Failed to get user name NOTE: Username Is Empty");
    co_return std::nullopt;
  }
  co_return name;
}

ServerTask<std::optional<ProfileData>> NakamaAccountHandler::LoadProfileTask(engine::Handle<NakamaAccountHandler> self) {
  // Unlike the single-field getters, this turns a failed fetch into an empty result instead of
  // letting the exception out.
  try {
    const bool online = co_await EnsureAccountAsync(self);
    if (!online) co_return std::nullopt;
  } catch (const std::exception& e) {
    Error(std::string("Failed to load profile: ") + e.what());
    co_return std::nullopt;
  }
  NakamaAccountHandler* handler = self.get();
  if (handler == nullptr || !handler->_account) {
    Error("Failed to load profile account is empty");
    co_return std::nullopt;
  }
  const nakama::User& user = handler->_account->user;
  // The three caches are filled with their defaults already applied, and the profile is built from
  // them, so both agree.
  handler->cachedDisplayName = user.display_name.empty() ? NoNameText : user.display_name;
  handler->cachedAvatarId = user.avatar_url.empty() ? "0" : user.avatar_url;
  handler->cachedFrameId = ParseFrameIdFromMetadata(user.metadata);
  ProfileData profile{user.username, handler->cachedDisplayName, handler->cachedAvatarId, handler->cachedFrameId};
  handler->Verbose("Profile: " + profile.username + ", " + profile.displayName + ", avatar " + profile.avatarId +
                   ", frame " + profile.frameId);
  co_return profile;
}

// Posts the event instead of raising it inside the coroutine. The handle and a copy of the value
// are captured because the component may be gone when the posted call runs.
void NakamaAccountHandler::PostChange(Field field, const std::string& value) {
  MainThreadDispatcher::Post([self = engine::Handle<NakamaAccountHandler>(this), field, value] {
    NakamaAccountHandler* handler = self.get();
    if (handler == nullptr) return;
    switch (field) {
      case Field::DisplayName:
        handler->OnDisplayNameChanged.Invoke(value);
        break;
      case Field::Avatar:
        handler->OnAvatarChanged.Invoke(value);
        break;
      case Field::Frame:
        handler->OnFrameChanged.Invoke(value);
        break;
    }
  });
}

// Serves the display name and the avatar only: any other field would be treated as the avatar, so
// the frame goes through SetFrameTask. True means the change was accepted and the account was read
// again, even if the component has since gone.
ServerTask<bool> NakamaAccountHandler::UpdateAccountAsync(engine::Handle<NakamaAccountHandler> self, Field field,
                                                          std::string value) {
  const FieldTexts texts = field == Field::DisplayName
                               ? FieldTexts{"Display name cannot be empty", "Failed to update display name: ",
                                            "Exception updating display name: "}
                               : FieldTexts{"Avatar ID cannot be empty", "Failed to update avatar: ",
                                            "Exception updating avatar: "};
  if (value.empty()) {
    Error(texts.empty);
    co_return false;
  }
  const std::optional<Connection> with = Online();
  if (!with) {
    Error("Not Online");
    co_return false;
  }
  nakama::AccountUpdate update;
  if (field == Field::DisplayName) {
    update.display_name = value;
  } else {
    update.avatar_url = value;
  }
  try {
    using Got = nakama::Result<nakama::Done>;
    OnMainThread<Got> call([with, update](OnMainThread<Got>::Done done) {
      with->client->UpdateAccount(*with->session, update, [done = std::move(done)](const Got& answer) { done(answer); });
    });
    TakeOrThrow(co_await call);
    // Without this second read, _account would keep the old value and the next GetFieldAsync would
    // copy it back over the cache.
    co_await FetchAccountAsync(self, *with);
  } catch (const ServerRefusal& e) {
    Error(texts.failed + std::string(e.what()));
    co_return false;
  } catch (const std::exception& e) {
    Error(texts.exception + std::string(e.what()));
    co_return false;
  }
  if (NakamaAccountHandler* handler = self.get()) {
    handler->CacheOf(field) = value;
    handler->PostChange(field, value);
  }
  co_return true;
}

ServerTask<bool> NakamaAccountHandler::SetFrameTask(engine::Handle<NakamaAccountHandler> self, std::string frameId) {
  if (frameId.empty()) {
    Error("Frame ID cannot be empty");
    co_return false;
  }
  const std::optional<Connection> with = Online();
  if (!with) {
    Error("Not Online");
    co_return false;
  }
  // Read before the wait, while the component can still be reached, and passed on by value.
  const bool debug = self && self->_debugLogging;
  try {
    // The frame id lives in the account metadata, which Nakama lets only server code change, so it
    // goes through an RPC and not UpdateAccount.
    const std::shared_ptr<NakamaRPCUtility::UpdateAccountMetadataResponse> answer =
        co_await NakamaRPCUtility::UpdateAccountMetadataAsync(with->client, with->session, frameId, debug);
    if (!answer) {
      Error("Update metadata RPC returned null response");
      co_return false;
    }
    if (answer->HasError()) {
      Error("Failed to update frame ID: [" + std::to_string(answer->error->code) + "] " + answer->error->message);
      co_return false;
    }
    if (!answer->success) {
      Error("Failed to update frame ID: " + answer->message);
      co_return false;
    }
    // GetFieldAsync parses the frame from the held metadata, so that has to be renewed before the
    // cache is set.
    co_await FetchAccountAsync(self, *with);
  } catch (const ServerRefusal& e) {
    // ServerRefusal is local to this source, so here it can only come from FetchAccountAsync;
    // failures thrown by the RPC helper end in the next branch.
    Error("Failed to update frame ID: " + std::string(e.what()));
    co_return false;
  } catch (const std::exception& e) {
    Error("Exception updating frame ID: " + std::string(e.what()));
    co_return false;
  }
  if (NakamaAccountHandler* handler = self.get()) {
    handler->cachedFrameId = frameId;
    handler->PostChange(Field::Frame, frameId);
    handler->Verbose("Frame ID updated to " + frameId);
  }
  co_return true;
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetUserName() {
  return GetUserNameAsync(this).AsFuture();
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetDisplayNameAsync() {
  return GetFieldAsync(this, Field::DisplayName).AsFuture();
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetAvatarAsync() {
  return GetFieldAsync(this, Field::Avatar).AsFuture();
}

std::shared_future<std::optional<std::string>> NakamaAccountHandler::GetFrameAsync() {
  return GetFieldAsync(this, Field::Frame).AsFuture();
}

std::shared_future<std::optional<ProfileData>> NakamaAccountHandler::LoadProfileAsync() {
  return LoadProfileTask(this).AsFuture();
}

// The coroutine takes the text by value, so the caller's string need not outlive this call.
std::shared_future<bool> NakamaAccountHandler::SetDisplayNameAsync(const std::string& displayName) {
  return UpdateAccountAsync(this, Field::DisplayName, displayName).AsFuture();
}

std::shared_future<bool> NakamaAccountHandler::SetAvatarAsync(const std::string& avatarId) {
  return UpdateAccountAsync(this, Field::Avatar, avatarId).AsFuture();
}

std::shared_future<bool> NakamaAccountHandler::SetFrameIdAsync(const std::string& frameId) {
  return SetFrameTask(this, frameId).AsFuture();
}

}  // namespace game
