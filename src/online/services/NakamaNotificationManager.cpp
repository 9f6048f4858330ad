// The server-notification manager: set-up, the two sources, the per-frame drain, the handlers of
// each code and the batched deletion.
#include "online/services/NakamaNotificationManager.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "core/hooks/DialogOpener.h"
#include "core/hooks/NotificationSetUp.h"
#include "core/types/DialogType.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Debug.h"
#include "nakama/Client.h"
#include "nakama/Session.h"
#include "nakama/Socket.h"
#include "online/core/JsonRecord.h"
#include "online/core/NakamaInitializer.h"
#include "online/core/NakamaManager.h"
#include "online/core/StorageSyncManager.h"
#include "online/services/PurchaseDelivery.h"

namespace game {

namespace {

// Takes notifications from two sources, the realtime socket and the server's stored list, into one
// inbox that drops repeated ids, and drains it on the main thread each frame. A drained
// notification is dispatched by its code, announced to listeners and its id set aside for
// deletion, which goes out one batch at a time. Initialize must come before SetUp has any effect;
// after that SetUp runs again on sign-in and on a restored connection. Coroutines that use members
// after a wait test a weak copy of _life first.
constexpr const char* kPrefix = "[NakamaNotificationManager] ";

void Info(const std::string& message) { engine::Debug::Log(kPrefix + message); }
void Error(const std::string& message) { engine::Debug::LogError(kPrefix + message); }

std::string OrUnknown(const std::string& text) { return text.empty() ? std::string("unknown") : text; }

using ListResult = nakama::Result<nakama::NotificationList>;
using DeleteResult = nakama::Result<nakama::Done>;

// A content record read from the notification's JSON text; null when it is not one.
template <class T>
std::shared_ptr<T> ReadContent(const std::string& content) {
  // A parse error becomes null here, so the purchase handlers end at their null check and not in
  // their own catch, which would also close the loading dialog.
  try {
    return JsonRecord::Read<T>(content);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

NakamaNotificationManager* NakamaNotificationManager::Instance() { return &CurrentOrCreate("[NakamaNotificationManager]"); }

namespace {

// The start-up's answer: the manager, made when there is none, set up on the signed-in manager.
class SetUpOnStartup final : public NotificationSetUp {
 public:
  bool SetUpNotifications(NakamaManager* nakamaManager, const NakamaConfig& config) override {
    NakamaNotificationManager* notifications = NakamaNotificationManager::Instance();
    if (notifications == nullptr) return false;
    // Set-up goes on by itself after Initialize returns, so true means that a manager exists, not
    // that it is connected yet.
    notifications->Initialize(nakamaManager, config);
    return true;
  }
};

}  // namespace

void NakamaNotificationManager::RegisterWithStartup() {
  // The provider hands out this object's address long after the function has returned, so it must
  // be static.
  static SetUpOnStartup setUp;
  NotificationSetUp::SetProvider([]() -> NotificationSetUp* { return &setUp; });
}

void NakamaNotificationManager::Awake() {
  if (!ClaimInstance()) return;
}

void NakamaNotificationManager::OnDestroy() {
  // A component that does not hold the instance claim leaves the claim and the event handlers of
  // the current one alone.
  if (!IsInstance()) return;
  // Null when Initialize never took a manager; then there are no event handlers to take off.
  if (NakamaManager* manager = _nakamaManager.get()) {
    manager->OnAuthenticationSuccess.Remove(_signInToken);
    manager->OnConnectionRestored.Remove(_restoredToken);
  }
  Unsubscribe();
  ReleaseInstance();
}

void NakamaNotificationManager::Initialize(NakamaManager* nakamaManager, const NakamaConfig& config) {
  // A null manager leaves _isInitialized false, so a later call with a real one still counts.
  if (_isInitialized || nakamaManager == nullptr) return;
  _nakamaManager = nakamaManager;
  _config = config;
  // Copied into the inbox because the static Enqueue has no component to ask. It is written before
  // SetUp can put a handler on the socket, since the flag is read without a lock.
  _inbox->debug = config.debugLogging;
  // Must be true before SetUp runs, which returns at once otherwise.
  _isInitialized = true;
  // The callbacks hold a handle instead of this, so an event raised after the component is gone
  // does nothing.
  const engine::Handle<NakamaNotificationManager> self(this);
  _signInToken = nakamaManager->OnAuthenticationSuccess.Add([self] {
    if (self) self->SetUp();
  });
  _restoredToken = nakamaManager->OnConnectionRestored.Add([self] {
    if (self) self->SetUp();
  });
  // The sign-in event may have passed already; waiting for it would leave an online player without
  // notifications until the next reconnect.
  if (nakamaManager->IsOnline()) SetUp();
}

// The map has no lock and Update reads it each time it processes a notification, so handlers must
// be registered and removed on the main thread.
void NakamaNotificationManager::RegisterHandler(int code, Handler handler) {
  if (!handler) return;
  _notificationHandlers[code] = std::move(handler);
}

void NakamaNotificationManager::UnregisterHandler(int code) { _notificationHandlers.erase(code); }

std::size_t NakamaNotificationManager::PendingDeletions() const {
  // Ids in a batch being sent are not counted: they left the set when the batch was taken and come
  // back only if it fails.
  std::lock_guard lock(_deleteLock);
  return _notificationsToDelete.size();
}

// --- set-up and the two sources -------------------------------------------------------------------

ServerTask<void> NakamaNotificationManager::SetUp() {
  // The weak copy lives in the coroutine's frame, because reading _life from a destroyed component
  // would itself be invalid.
  const std::weak_ptr<int> life = _life;
  try {
    NakamaManager* manager = _nakamaManager.get();
    // Leaving quietly is enough, as the sign-in and restored-connection events call this again.
    if (!_isInitialized || manager == nullptr || !manager->IsOnline()) co_return;
    std::shared_ptr<nakama::Socket> socket = manager->socket;
    if (!socket) {
      Error("Socket is null");
      co_return;
    }
    if (!socket->IsConnected()) {
      const bool connected = co_await manager->EnsureSocketConnectedAsync(true);
      if (life.expired()) co_return;
      if (!connected) {
        Error("Failed to connect socket");
        co_return;
      }
      // The manager may have changed its socket during the wait, so both pointers are read anew;
      // otherwise the handler could land on a stale socket.
      manager = _nakamaManager.get();
      socket = manager ? manager->socket : nullptr;
      if (!socket) {
        Error("Socket is null");
        co_return;
      }
    }
    // Off and on again, so the handler is on exactly once however often this runs.
    Subscribe(socket);
    if (Debug()) Info("Subscribed to socket notifications");
    // Fetching comes after subscribing, so a notification that arrives while the pages load still
    // comes in by the socket. An id that comes both ways is queued once.
    co_await FetchPendingNotifications();
  } catch (const std::exception& e) {
    if (!life.expired()) Error(std::string("Failed to setup notifications: ") + e.what());
  }
}

void NakamaNotificationManager::Subscribe(const std::shared_ptr<nakama::Socket>& socket) {
  Unsubscribe();
  // The handler captures this shared pointer and not the component, so a late call from the socket
  // still finds the queue and its locks alive.
  const std::shared_ptr<Inbox> inbox = _inbox;
  _socketToken = socket->AddNotificationHandler([inbox](const nakama::Notification& n) { Enqueue(*inbox, n, "socket"); });
  _subscribedSocket = socket;
}

void NakamaNotificationManager::Unsubscribe() {
  // The token belongs to the socket it was given by, so it is removed from that one, even when the
  // manager already holds another.
  if (std::shared_ptr<nakama::Socket> previous = _subscribedSocket.lock()) previous->RemoveNotificationHandler(_socketToken);
  _subscribedSocket.reset();
  _socketToken = 0;
}

// The cursor is local, so each call starts at the first page and leaves it to Enqueue to skip
// known ids. With 120 pending and a page size of 50, the pages could hold 50, 50 and 20.
ServerTask<void> NakamaNotificationManager::FetchPendingNotifications() {
  const std::weak_ptr<int> life = _life;
  NakamaManager* manager = _nakamaManager.get();
  if (!_isInitialized || manager == nullptr) co_return;
  // Own references to client and session keep both alive through the waits, even if the manager
  // replaces them meanwhile.
  const std::shared_ptr<nakama::Client> client = manager->client;
  const std::shared_ptr<nakama::Session> session = manager->session;
  if (!client || !session || session->IsExpired()) {
    Error("Cannot fetch notifications - client/session invalid");
    co_return;
  }
  int enqueued = 0;
  std::string cursor;
  try {
    for (;;) {
      OnMainThread<ListResult> list([client, session, cursor](OnMainThread<ListResult>::Done done) {
        client->ListNotifications(*session, kPageSize, cursor, [done = std::move(done)](const ListResult& r) { done(r); });
      });
      const ListResult page = co_await list;
      if (life.expired()) co_return;
      // A failed page ends the fetch through the catch below. What earlier pages queued stays
      // queued, and the next fetch starts over.
      if (!page.Ok()) throw std::runtime_error(page.error.message);
      if (Debug()) Info("Fetched a page of " + std::to_string(page.value->notifications.size()) + " notifications");
      if (page.value->notifications.empty()) break;
      for (const nakama::Notification& n : page.value->notifications) {
        // Counts new ids alone: a page of 50 with 3 already received by the socket adds 47.
        if (Enqueue(*_inbox, n, "fetch")) ++enqueued;
      }
      cursor = page.value->cacheableCursor;
      // Both exits are needed: a cursor may still come with the last page, and then the next page
      // is the empty one that ends the loop.
      if (cursor.empty()) break;
    }
    Info("✅ Fetched " + std::to_string(enqueued) + " pending notifications (will be deleted after processing)");
  } catch (const std::exception& e) {
    if (!life.expired()) Error(std::string("Failed to fetch pending notifications: ") + e.what());
  }
}

bool NakamaNotificationManager::Enqueue(const nakama::Notification& notification, const std::string& source) {
  return Enqueue(*_inbox, notification, source);
}

bool NakamaNotificationManager::Enqueue(Inbox& inbox, const nakama::Notification& notification, const std::string& source) {
  if (notification.id.empty()) {
    Error("[" + source + "] Notification is null or has empty Id - skipping");
    return false;
  }
  {
    std::lock_guard lock(inbox.dedupeLock);
    // Testing and marking are one step under the lock, so the socket and the fetch cannot both
    // queue the same id. The id stays in the set after processing, so a fetch that runs before the
    // server has deleted it does not handle it twice.
    if (!inbox.seen.insert(notification.id).second) {
      if (inbox.debug) Info("[" + source + "] Skipping notification already seen: " + notification.id);
      return false;
    }
  }
  {
    std::lock_guard lock(inbox.queueLock);
    inbox.queue.push_back(notification);
  }
  Info("[" + source + "] Notification received: Code=" + std::to_string(notification.code) +
       ", Subject=" + notification.subject + ", Id=" + notification.id);
  return true;
}

// --- each frame -----------------------------------------------------------------------------------

void NakamaNotificationManager::Update() {
  // The whole queue, notifications queued meanwhile by other threads included.
  for (;;) {
    // The entry is moved out under the lock and processed after it is released. A handler may
    // therefore enqueue again without blocking on a mutex its own thread holds.
    std::optional<nakama::Notification> next;
    {
      std::lock_guard lock(_inbox->queueLock);
      if (_inbox->queue.empty()) break;
      next = std::move(_inbox->queue.front());
      _inbox->queue.pop_front();
    }
    ProcessNotification(*next);
  }
  if (_isDeletingNotifications) return;
  bool waiting = false;
  {
    std::lock_guard lock(_deleteLock);
    // Just looked at here, with the lock given back before the deletion starts, because that
    // method locks the same non-recursive mutex itself.
    waiting = !_notificationsToDelete.empty();
  }
  if (waiting) DeleteProcessedNotifications();
}

void NakamaNotificationManager::ProcessNotification(const nakama::Notification& notification) {
  if (notification.id.empty()) return;
  bool processed = false;
  try {
    Info("Processing notification: Code=" + std::to_string(notification.code) + ", Subject=" + notification.subject +
         ", Id=" + notification.id);
    const NotificationEventArgs args{notification};
    // A code outside the enum is no error: it takes the default branch and still reaches the event
    // and a registered handler.
    switch (static_cast<NotificationType>(notification.code)) {
      case NotificationType::SuccessPurchase:
        // This handler, like those for failures and sync, is a coroutine that is not awaited, so
        // the id may be set aside for deletion while it is still running.
        HandleSuccessPurchase(notification);
        break;
      case NotificationType::FailPurchase:
        HandleFailPurchase(notification);
        break;
      case NotificationType::MobileNotification:
        Info("📱 Mobile notification: Subject=" + notification.subject);
        break;
      case NotificationType::ForceSyncData:
        HandleForceSyncData(notification);
        break;
      default:
        break;
    }
    // A listener that throws ends the dispatch here: the registered handler is skipped and the
    // catch logs the error.
    OnNotificationReceived.Invoke(args);
    if (const auto it = _notificationHandlers.find(notification.code); it != _notificationHandlers.end()) {
      // Called through a copy, because the handler may unregister or replace itself, which would
      // destroy the function while it runs.
      const Handler handler = it->second;
      handler(args);
    }
    processed = true;
    Info("Processed notification " + notification.id);
  } catch (const std::exception& e) {
    Error("Error processing notification (Id=" + notification.id + "): " + e.what());
  }
  if (!processed) {
    Error("⚠️ Processing failed but marking notification " + notification.id + " for deletion to prevent retry loop");
  }
  // Reached after a failure too. The seen set already holds the id, so a second copy would be
  // skipped in this run anyway.
  std::lock_guard lock(_deleteLock);
  _notificationsToDelete.insert(notification.id);
}

// --- the codes ------------------------------------------------------------------------------------

void NakamaNotificationManager::CloseLoadingDialog() {
  // Called from the catch blocks of the purchase handlers, so a delivery cut short by an exception
  // does not leave the loading dialog up.
  if (DialogOpener* dialogs = DialogOpener::Instance()) dialogs->CloseLoading(true);
}

// Takes the notification by value, as the caller's copy is gone once Update moves on while this
// coroutine may still be waiting.
ServerTask<void> NakamaNotificationManager::HandleSuccessPurchase(nakama::Notification notification) {
  try {
    if (notification.content.empty()) {
      Error("PurchaseSuccess notification has empty content");
      co_return;
    }
    const std::shared_ptr<PurchaseSuccessContent> content = ReadContent<PurchaseSuccessContent>(notification.content);
    if (!content) {
      Error("Failed to deserialize PurchaseSuccessContent");
      co_return;
    }
    PurchaseDelivery* delivery = PurchaseDelivery::Instance();
    if (delivery == nullptr) {
      Error("No store to deliver the purchase: ProductId=" + content->ProductId);
      co_return;
    }
    // The claim on product and transaction decides who delivers: whoever gets true goes on, a
    // later path gets false and stops. Without a transaction id there is nothing to claim, so the
    // delivery goes ahead after the error line.
    if (content->TransactionId.empty()) {
      Error("⚠️ TransactionId is null or empty, cannot prevent duplicates: ProductId=" + content->ProductId);
    } else if (!delivery->TryMarkPurchaseAsProcessed(content->ProductId, content->TransactionId)) {
      Info("⚠️ Purchase already processed (another path is handling it): ProductId=" + content->ProductId);
      co_return;
    }
    Info("✅ Purchase success: ProductId=" + content->ProductId);
    co_await delivery->HandlePurchaseSuccessAsync(content);
  } catch (const std::exception& e) {
    Error(std::string("Error handling SuccessPurchase: ") + e.what());
    CloseLoadingDialog();
  }
}

ServerTask<void> NakamaNotificationManager::HandleFailPurchase(nakama::Notification notification) {
  try {
    if (notification.content.empty()) {
      Error("PurchaseFailure notification has empty content");
      co_return;
    }
    const std::shared_ptr<PurchaseFailureContent> content = ReadContent<PurchaseFailureContent>(notification.content);
    if (!content) {
      Error("Failed to deserialize PurchaseFailureContent");
      co_return;
    }
    PurchaseDelivery* delivery = PurchaseDelivery::Instance();
    if (delivery == nullptr) {
      Error("No store to report the failure: ProductId=" + OrUnknown(content->ProductId));
      co_return;
    }
    // Claims through the same call as a success does. Here a missing product id skips the claim as
    // well, and the failure is still handed on.
    if (content->ProductId.empty() || content->TransactionId.empty()) {
      Error("⚠️ Purchase productId or transactionId is null/empty, cannot prevent duplicates: ProductId=" +
            OrUnknown(content->ProductId) + (content->TransactionId.empty() ? ", no TransactionId" : ""));
    } else if (!delivery->TryMarkPurchaseAsProcessed(content->ProductId, content->TransactionId)) {
      Info("⚠️ Purchase failure already processed (another path is handling it): ProductId=" + content->ProductId);
      co_return;
    }
    Error("❌ Purchase failed: ProductId=" + OrUnknown(content->ProductId) + ", ErrorCode=" +
          std::to_string(content->ErrorCode) + ", Error=" + content->Error);
    co_await delivery->HandlePurchaseFailureAsync(content);
  } catch (const std::exception& e) {
    Error(std::string("Error handling FailPurchase: ") + e.what());
    CloseLoadingDialog();
  }
}

ServerTask<void> NakamaNotificationManager::HandleForceSyncData(nakama::Notification notification) {
  try {
    Info("🔄 Force sync requested: Subject=" + notification.subject);
    StorageSyncManager* sync = StorageSyncManager::Existing();
    if (sync == nullptr) {
      Error("StorageSyncManager.Instance is null - cannot perform force sync");
      co_return;
    }
    if (co_await sync->ForceFullPullFromServerAsync()) {
      Info("✅ Force pull applied the server data");
      // Has its own try because the data is already applied: an error in the refresh is logged as
      // such and not as a failed sync.
      try {
        if (PurchaseDelivery* delivery = PurchaseDelivery::Instance()) delivery->RefreshGameUIAfterSync();
      } catch (const std::exception& e) {
        Error(std::string("Error refreshing game UI: ") + e.what());
      }
    } else {
      Error("❌ Force pull failed - server data was not applied");
    }
  } catch (const std::exception& e) {
    Error(std::string("Error handling ForceSyncData: ") + e.what());
  }
}

// --- deletion -------------------------------------------------------------------------------------

ServerTask<void> NakamaNotificationManager::DeleteProcessedNotifications() {
  if (_isDeletingNotifications || !_isInitialized) co_return;
  NakamaManager* manager = _nakamaManager.get();
  if (manager == nullptr) co_return;
  const std::shared_ptr<nakama::Client> client = manager->client;
  const std::shared_ptr<nakama::Session> session = manager->session;
  if (!client || !session || session->IsExpired()) {
    // The ids stay; the next frame tries again.
    if (!std::exchange(_deleteRefusalLogged, true)) Error("Cannot delete notifications - client/session invalid");
    co_return;
  }
  // Re-arms the error line, so the next spell without a session is logged again.
  _deleteRefusalLogged = false;
  std::vector<std::string> ids;
  {
    std::lock_guard lock(_deleteLock);
    if (_notificationsToDelete.empty()) co_return;
    // Copying, clearing and raising the flag happen under one lock, so no id falls between two
    // batches. If a and b are taken here and c is processed during the wait, c goes into the next
    // batch.
    ids.assign(_notificationsToDelete.begin(), _notificationsToDelete.end());
    _notificationsToDelete.clear();
    _isDeletingNotifications = true;
  }
  const std::weak_ptr<int> life = _life;
  if (Debug()) Info("Deleting " + std::to_string(ids.size()) + " processed notifications");
  OnMainThread<DeleteResult> request([client, session, ids](OnMainThread<DeleteResult>::Done done) {
    client->DeleteNotifications(*session, ids, [done = std::move(done)](const DeleteResult& r) { done(r); });
  });
  // A failed result and an exception both end as text here, so the life check and the flag reset
  // below serve either case.
  std::string failure;
  try {
    const DeleteResult deleted = co_await request;
    if (!deleted.Ok()) failure = deleted.error.message;
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (life.expired()) co_return;
  if (failure.empty()) {
    if (Debug()) Info("Deleted " + std::to_string(ids.size()) + " notifications");
  } else {
    Error("Failed to delete notifications: " + failure);
    std::size_t requeued = 0;
    {
      std::lock_guard lock(_deleteLock);
      // Ids put back join those processed meanwhile: 5 returned and 2 new ones make a batch of 7
      // for a later frame.
      for (const std::string& id : ids) requeued += _notificationsToDelete.insert(id).second ? 1 : 0;
    }
    Error("Re-queued " + std::to_string(requeued) + " notifications for deletion");
  }
  // Must be reached after success and failure alike; left true, it would make Update skip every
  // later deletion.
  _isDeletingNotifications = false;
}

}  // namespace game
