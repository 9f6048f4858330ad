// The server-notification manager on its hidden carrier: takes the game server's notifications
// from the realtime socket and from the list the server keeps (read after every sign-in and
// restored connection), processes each id at most once per run on the main thread, and deletes
// processed ones on the server in batches. Purchase notifications (codes 1 and 2) go to the
// store's delivery once their purchase is claimed; code 4 pulls the player record whole.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>

#include "core/events/GameEvent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "nakama/ApiTypes.h"
#include "online/core/NakamaConfig.h"
#include "online/core/ServerTask.h"

namespace nakama {
class Socket;
}

namespace game {

class NakamaManager;

enum class NotificationType : int32_t {
  SuccessPurchase = 1,
  FailPurchase = 2,
  MobileNotification = 3,
  ForceSyncData = 4,
};

struct NotificationEventArgs {
  nakama::Notification Notification;
};

class NakamaNotificationManager : public engine::Component {
 public:
  using Handler = std::function<void(const NotificationEventArgs&)>;

  // The page size of the pending list.
  static constexpr int kPageSize = 50;

  // Made on "[NakamaNotificationManager]", kept across scene loads, on first use.
  static NakamaNotificationManager* Instance();
  // Lets the online start-up set this manager up (the start-up sits in a lower layer).
  static void RegisterWithStartup();

  // Once: a second call, or one without a manager, does nothing. Sets up at once when online,
  // and again after every sign-in and restored connection.
  void Initialize(NakamaManager* nakamaManager, const NakamaConfig& config);
  bool IsInitialized() const { return _isInitialized; }

  // An extra handler of one code, replacing an earlier one; an empty handler is ignored.
  void RegisterHandler(int code, Handler handler);
  void UnregisterHandler(int code);
  // Raised for every processed notification.
  GameEvent<const NotificationEventArgs&> OnNotificationReceived;

  // From any thread: true when the notification was queued (a new, non-empty id).
  bool Enqueue(const nakama::Notification& notification, const std::string& source);
  // The socket the notification handler is on; null before the first set-up.
  std::shared_ptr<nakama::Socket> AttachedSocket() const { return _subscribedSocket.lock(); }
  // Processed ids waiting for deletion on the server.
  std::size_t PendingDeletions() const;
  bool IsDeleting() const { return _isDeletingNotifications; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Queued notifications and the ids seen this run, shared with the socket's handler (which may
  // outlive the component). The two locks are never held together.
  struct Inbox {
    std::mutex queueLock;
    std::deque<nakama::Notification> queue;
    std::mutex dedupeLock;
    std::unordered_set<std::string> seen;
    bool debug = false;
  };

  ServerTask<void> SetUp();
  ServerTask<void> FetchPendingNotifications();
  void ProcessNotification(const nakama::Notification& notification);
  ServerTask<void> HandleSuccessPurchase(nakama::Notification notification);
  ServerTask<void> HandleFailPurchase(nakama::Notification notification);
  ServerTask<void> HandleForceSyncData(nakama::Notification notification);
  ServerTask<void> DeleteProcessedNotifications();
  void Subscribe(const std::shared_ptr<nakama::Socket>& socket);
  void Unsubscribe();
  static bool Enqueue(Inbox& inbox, const nakama::Notification& notification, const std::string& source);
  static void CloseLoadingDialog();
  bool Debug() const { return _config && _config->debugLogging; }

  static inline engine::Handle<NakamaNotificationManager> _instance;
  engine::Handle<NakamaManager> _nakamaManager;
  std::optional<NakamaConfig> _config;
  bool _isInitialized = false;
  std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
  std::map<int, Handler> _notificationHandlers;
  mutable std::mutex _deleteLock;
  std::set<std::string> _notificationsToDelete;
  bool _isDeletingNotifications = false;
  // One error line per spell without a valid session, not one a frame.
  bool _deleteRefusalLogged = false;
  int _signInToken = 0;
  int _restoredToken = 0;
  std::weak_ptr<nakama::Socket> _subscribedSocket;
  int _socketToken = 0;
  // Coroutines check it after each wait: the component may be gone by then.
  std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace game
