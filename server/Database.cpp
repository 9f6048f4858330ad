// SQLite with one connection behind a lock; each write is a BEGIN IMMEDIATE ... COMMIT.
#include "Database.h"

#include <algorithm>
#include <limits>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "ApiError.h"

namespace gmserver {
namespace {

// One prepared statement for a single run: there is no reset, so a loop builds a new one for each
// row it writes. Parameters count from 1 and columns from 0, as in SQLite itself. The destructor
// finalizes it, which has to happen before the connection can close.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(db));
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so callers may bind temporaries. An
    // empty string is stored as empty text and not as NULL, because data() is never a null
    // pointer; the NOT NULL columns rely on that.
    sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int i, int64_t v) {
    sqlite3_bind_int64(stmt_, i, v);
    return *this;
  }
  // True while there is a row to read, false once the statement has finished. An INSERT, UPDATE or
  // DELETE does its work in the first call, so writers call it once and drop the result; a broken
  // constraint arrives as the exception.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(sqlite3_db_handle(stmt_)));
  }
  std::string Text(int col) const {
    // The text is fetched before its length, since the fetch may convert the value and change the
    // byte count. A NULL column reads as an empty string, and the explicit length keeps zero bytes
    // inside the text.
    const auto* p = sqlite3_column_text(stmt_, col);
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<size_t>(sqlite3_column_bytes(stmt_, col)))
             : std::string();
  }
  int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// Rolls back unless committed, so an exception leaves nothing half written.
class Transaction {
 public:
  // IMMEDIATE takes the write lock here and not at the first write, so what a method reads inside
  // the transaction still holds when it writes. Transactions do not nest: a second BEGIN on the
  // connection throws.
  explicit Transaction(sqlite3* db) : db_(db) { Run("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void Commit() {
    // The flag is set only after COMMIT succeeded; when it throws, the destructor still rolls
    // back.
    Run("COMMIT");
    done_ = true;
  }

 private:
  void Run(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string m = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error("database: " + m);
    }
  }
  sqlite3* db_;
  bool done_ = false;
};

// Lower-case hex, two digits a byte, high half first: a byte 0xAF becomes "af", and the 16 bytes
// of an MD5 give 32 characters. Write uses it as an object's version, so the version depends on
// the value alone and storing the same value again yields the same version.
std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out.push_back(hex[digest[i] >> 4]);
    out.push_back(hex[digest[i] & 15]);
  }
  return out;
}

// Ten letters for an account created without a username. Nothing here makes the name unique;
// CreateUser checks it against the table like a chosen one.
std::string RandomUsername() {
  static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned char bytes[10];
  RAND_bytes(bytes, sizeof bytes);
  std::string out;
  for (unsigned char b : bytes) out.push_back(letters[b % 52]);
  return out;
}

// Objects without an owner are filed under the system user, so reads, writes and listings must all
// pass their user id through here to meet the same row.
std::string Owner(const std::string& userId) { return userId.empty() ? kSystemUserId : userId; }

// Whether the caller may read an object with this owner and read permission.
bool MayRead(const Caller& caller, const std::string& owner, int permissionRead) {
  // Read permission 2 or more opens an object to everyone, 1 to its owner only, and 0 to
  // authoritative callers only, so even the owner cannot read it back.
  if (caller.Authoritative()) return true;
  if (permissionRead >= 2) return true;
  return permissionRead == 1 && owner == caller.userId;
}

// Reads by position, so the order here must match kObjectColumns; a column added to one has to be
// added to the other at the same place.
StorageObject RowToObject(const Statement& s) {
  StorageObject o;
  o.collection = s.Text(0);
  o.key = s.Text(1);
  o.userId = s.Text(2);
  o.value = s.Text(3);
  o.version = s.Text(4);
  o.permissionRead = static_cast<int>(s.Int(5));
  o.permissionWrite = static_cast<int>(s.Int(6));
  o.createTime = s.Int(7);
  o.updateTime = s.Int(8);
  return o;
}

constexpr const char* kObjectColumns =
    "collection, key, user_id, value, version, read, write, create_time, update_time";

}  // namespace

// Whole seconds since the Unix epoch from the wall clock, the unit of the create and update times.
// The clock can be set back, so these times alone do not prove the order of two writes.
int64_t Database::Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Database::NewUuid() {
  unsigned char b[16];
  RAND_bytes(b, sizeof b);
  // Fixes the bits that mark a random (version 4) UUID: the high half of byte 6 becomes 4, and the
  // top two bits of byte 8 become 10. A byte 6 of 0xB7 turns into 0x47, a byte 8 of 0xFF into
  // 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char out[37];
  std::snprintf(out, sizeof out,
                "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return out;
}

Database::Database(const std::filesystem::path& file) {
  // The file holds the device ids that sign players in: the owner's only. SQLite gives its
  // journal files the database file's mode.
  {
    // Creates the file with the narrow mode before SQLite could create it with a wider one. There
    // is no O_TRUNC, so an existing database keeps its content; a failure is left for SQLite's own
    // open to report.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    // Group and others lose their access; the owner's bits stay, so a file made read-only
    // stays read-only and is refused below.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      const std::string path = file.string() + suffix;
      struct stat st {};
      // For example mode 0644 becomes 0600 and 0444 becomes 0400. Files that do not exist yet are
      // passed over.
      if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) ::chmod(path.c_str(), st.st_mode & 0700);
    }
  }
  // NOMUTEX turns off SQLite's own locking of the connection, so each use of db_ once the object
  // is built must happen under mutex_.
  if (sqlite3_open_v2(file.string().c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still leaves a handle, which owns the message and must be closed; the
    // text is therefore copied first. Only when no memory was left for the handle is it null.
    std::string m = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open database " + file.string() + ": " + m);
  }
  try {
    Prepare(file);
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here. Closing also undoes a set-up transaction that failed half way.
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

void Database::Prepare(const std::filesystem::path& file) {
  // A file SQLite could open only for reading would fail every request later: refuse it now.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    throw std::runtime_error("the database " + file.string() + " cannot be written (read-only file)");
  }
  // The one connection keeps the file locked from its first write until it closes, so a second
  // server on the same file fails at start-up, whatever happened to the folder's lock.
  Exec("PRAGMA locking_mode=EXCLUSIVE");
  // Comes after the exclusive locking mode on purpose: when WAL is first used in that mode, SQLite
  // keeps the index of the log in its own memory and needs no shared-memory file.
  Exec("PRAGMA journal_mode=WAL");
  // NORMAL in WAL mode survives a killed process; only a power cut may lose the last commits.
  Exec("PRAGMA synchronous=NORMAL");
  // SQLite leaves foreign keys unchecked unless each connection asks for them. The REFERENCES
  // clauses below, and AuthenticateDevice's trust that a device's user exists, depend on this.
  Exec("PRAGMA foreign_keys=ON");
  char* err = nullptr;
  // The whole script is one transaction, so a new file gets either all tables or none. IF NOT
  // EXISTS leaves a table that is already there as it is: a column added to this text does not
  // reach existing databases without a migration step of its own.
  const int rc = sqlite3_exec(db_,
      "BEGIN IMMEDIATE;"
      "CREATE TABLE IF NOT EXISTS users ("
      " id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL DEFAULT '',"
      " avatar_url TEXT NOT NULL DEFAULT '', lang_tag TEXT NOT NULL DEFAULT 'en',"
      " location TEXT NOT NULL DEFAULT '', timezone TEXT NOT NULL DEFAULT '',"
      " metadata TEXT NOT NULL DEFAULT '{}', custom_id TEXT UNIQUE,"
      " create_time INTEGER NOT NULL, update_time INTEGER NOT NULL);"
      "CREATE TABLE IF NOT EXISTS user_device ("
      " id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES users(id));"
      "CREATE TABLE IF NOT EXISTS storage ("
      " collection TEXT NOT NULL, key TEXT NOT NULL, user_id TEXT NOT NULL, value TEXT NOT NULL,"
      " version TEXT NOT NULL, read INTEGER NOT NULL, write INTEGER NOT NULL,"
      " create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,"
      " PRIMARY KEY (collection, user_id, key));"
      "CREATE TABLE IF NOT EXISTS tournament ("
      " id TEXT PRIMARY KEY, authoritative INTEGER NOT NULL, sort_order TEXT NOT NULL, operator TEXT NOT NULL,"
      " duration INTEGER NOT NULL, metadata TEXT NOT NULL, title TEXT NOT NULL, description TEXT NOT NULL,"
      " category INTEGER NOT NULL, start_time INTEGER NOT NULL, end_time INTEGER NOT NULL,"
      " max_size INTEGER NOT NULL, max_num_score INTEGER NOT NULL, join_required INTEGER NOT NULL,"
      " create_time INTEGER NOT NULL);"
      // Records of a period: its end is part of the key.
      "CREATE TABLE IF NOT EXISTS tournament_score ("
      " tournament_id TEXT NOT NULL, owner_id TEXT NOT NULL, expiry_time INTEGER NOT NULL, username TEXT NOT NULL,"
      " score INTEGER NOT NULL, subscore INTEGER NOT NULL, num_score INTEGER NOT NULL,"
      " metadata TEXT NOT NULL, create_time INTEGER NOT NULL, update_time INTEGER NOT NULL,"
      " PRIMARY KEY (tournament_id, expiry_time, owner_id));"
      "CREATE TABLE IF NOT EXISTS notification ("
      " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE,"
      " user_id TEXT NOT NULL REFERENCES users(id), subject TEXT NOT NULL, content TEXT NOT NULL,"
      " code INTEGER NOT NULL, sender_id TEXT NOT NULL, create_time INTEGER NOT NULL);"
      "CREATE INDEX IF NOT EXISTS notification_by_user ON notification (user_id, seq);"
      // One row a direction: how the source sees the destination.
      "CREATE TABLE IF NOT EXISTS user_edge ("
      " source_id TEXT NOT NULL REFERENCES users(id), destination_id TEXT NOT NULL REFERENCES users(id),"
      " state INTEGER NOT NULL, update_time INTEGER NOT NULL, PRIMARY KEY (source_id, destination_id));"
      "CREATE TABLE IF NOT EXISTS channel_message ("
      " seq INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT NOT NULL UNIQUE, channel_id TEXT NOT NULL,"
      " code INTEGER NOT NULL, sender_id TEXT NOT NULL, username TEXT NOT NULL, content TEXT NOT NULL,"
      " create_time INTEGER NOT NULL, update_time INTEGER NOT NULL, room_name TEXT NOT NULL,"
      " group_id TEXT NOT NULL, user_id_one TEXT NOT NULL, user_id_two TEXT NOT NULL);"
      "CREATE INDEX IF NOT EXISTS channel_message_by_channel ON channel_message (channel_id, seq);"
      // A write at every start: a database that cannot be written is found here, not later.
      "CREATE TABLE IF NOT EXISTS server_start (id INTEGER PRIMARY KEY CHECK (id = 1), time INTEGER NOT NULL);"
      "INSERT OR REPLACE INTO server_start (id, time) VALUES (1, strftime('%s','now'));"
      "COMMIT;",
      nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    const std::string m = err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    // Busy or locked means another connection holds the file, which gets a message of its own;
    // other failures pass on SQLite's text.
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
      throw std::runtime_error("another gildmere-server already uses the database " + file.string());
    }
    throw std::runtime_error("the database " + file.string() + " cannot be written: " + m);
  }
  // Set only after the start-up write: until here a file locked by another process fails at once
  // instead of after a wait. From now on a statement that meets a lock retries for up to 5
  // seconds.
  sqlite3_busy_timeout(db_, 5000);
}

Database::~Database() {
  if (db_) sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error("database: " + m);
  }
}

// Runs a lookup whose single parameter is the outside id and whose first column is the user id. It
// takes no lock itself; the caller holds mutex_.
std::optional<std::string> Database::UserIdFor(const char* sql, const std::string& id) {
  Statement s(db_, sql);
  s.Bind(1, id);
  if (s.Step()) return s.Text(0);
  return std::nullopt;
}

// Makes the user row and ties the outside id to it in one transaction, so a failure leaves no
// account that nobody can sign in to. The caller holds mutex_ and has found that the id is not in
// use. idColumnSql must take the outside id as its first parameter and the new user id as its
// second.
SignIn Database::CreateUser(const std::string& username, const char* idColumnSql,
                            const std::string& id) {
  Transaction tx(db_);
  std::string name = username.empty() ? RandomUsername() : username;
  {
    // The column is UNIQUE anyway; asking first turns a clash into an AlreadyExists answer instead
    // of a general database error. A random name goes through the same check.
    Statement taken(db_, "SELECT 1 FROM users WHERE username = ?");
    taken.Bind(1, name);
    if (taken.Step()) throw ApiError(GrpcCode::AlreadyExists, "Username is already in use.");
  }
  const std::string userId = NewUuid();
  const int64_t now = Now();
  {
    Statement s(db_, "INSERT INTO users (id, username, create_time, update_time) VALUES (?,?,?,?)");
    s.Bind(1, userId).Bind(2, name).Bind(3, now).Bind(4, now).Step();
  }
  {
    // Must follow the insert above: the device row refers to the user, and the custom id variant
    // updates the user's row, which would otherwise match nothing.
    Statement s(db_, idColumnSql);
    s.Bind(1, id).Bind(2, userId).Step();
  }
  tx.Commit();
  return {userId, name, true};
}

// A known device signs in to its account and the username argument is ignored; an unknown one
// creates an account or, without create, gets NotFound. Lookup and creation share one hold of the
// lock, so two first sign-ins with the same device cannot both create an account.
SignIn Database::AuthenticateDevice(const std::string& deviceId, bool create,
                                    const std::string& username) {
  std::lock_guard lock(mutex_);
  if (auto uid = UserIdFor("SELECT user_id FROM user_device WHERE id = ?", deviceId)) {
    Statement s(db_, "SELECT username FROM users WHERE id = ?");
    s.Bind(1, *uid);
    // The result needs no check: the foreign key guarantees a user row for each device row.
    s.Step();
    return {*uid, s.Text(0), false};
  }
  if (!create) throw ApiError(GrpcCode::NotFound, "User account not found.");
  return CreateUser(username, "INSERT INTO user_device (id, user_id) VALUES (?, ?)", deviceId);
}

// Works like AuthenticateDevice, but the custom id is a column of the user row, so one query
// yields both id and name, and an account holds at most one custom id while it may have several
// devices.
SignIn Database::AuthenticateCustom(const std::string& customId, bool create,
                                    const std::string& username) {
  std::lock_guard lock(mutex_);
  {
    Statement s(db_, "SELECT id, username FROM users WHERE custom_id = ?");
    s.Bind(1, customId);
    if (s.Step()) return {s.Text(0), s.Text(1), false};
  }
  if (!create) throw ApiError(GrpcCode::NotFound, "User account not found.");
  return CreateUser(username, "UPDATE users SET custom_id = ?1 WHERE id = ?2", customId);
}

// Replaces the custom id the account had before, if any. Linking an id the user already holds
// succeeds; one held by somebody else throws and the transaction rolls back.
void Database::LinkCustom(const std::string& userId, const std::string& customId) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  {
    Statement s(db_, "SELECT id FROM users WHERE custom_id = ?");
    s.Bind(1, customId);
    if (s.Step() && s.Text(0) != userId) {
      throw ApiError(GrpcCode::AlreadyExists, "Custom ID is already in use.");
    }
  }
  Statement s(db_, "UPDATE users SET custom_id = ?, update_time = ? WHERE id = ?");
  s.Bind(1, customId).Bind(2, Now()).Bind(3, userId).Step();
  tx.Commit();
}

std::optional<Account> Database::GetAccount(const std::string& userId) {
  std::lock_guard lock(mutex_);
  return ReadAccount(userId);
}

// Expects mutex_ to be held, so that GetUsers and ListFriends can call it in their loops. A
// missing custom id comes back as an empty string, and the device ids are sorted to give a stable
// answer.
std::optional<Account> Database::ReadAccount(const std::string& userId) {
  Statement s(db_,
              "SELECT id, username, display_name, avatar_url, lang_tag, location, timezone,"
              " metadata, IFNULL(custom_id, ''), create_time, update_time FROM users WHERE id = ?");
  s.Bind(1, userId);
  if (!s.Step()) return std::nullopt;
  Account a;
  a.id = s.Text(0);
  a.username = s.Text(1);
  a.displayName = s.Text(2);
  a.avatarUrl = s.Text(3);
  a.langTag = s.Text(4);
  a.location = s.Text(5);
  a.timezone = s.Text(6);
  a.metadata = s.Text(7);
  a.customId = s.Text(8);
  a.createTime = s.Int(9);
  a.updateTime = s.Int(10);
  Statement d(db_, "SELECT id FROM user_device WHERE user_id = ? ORDER BY id");
  d.Bind(1, userId);
  while (d.Step()) a.deviceIds.push_back(d.Text(0));
  return a;
}

// Writes only the fields that are set: an unset one keeps its stored value, while one set to an
// empty string is stored as empty. All changes share one transaction, so a taken username leaves
// the other fields unchanged too.
void Database::UpdateAccount(const std::string& userId, const AccountUpdate& u) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  if (u.username) {
    // The user's own row is left out, so sending the current username again is no clash.
    Statement taken(db_, "SELECT 1 FROM users WHERE username = ? AND id <> ?");
    taken.Bind(1, *u.username).Bind(2, userId);
    if (taken.Step()) throw ApiError(GrpcCode::AlreadyExists, "Username is already in use.");
  }
  // Each column has its own full statement because SQL cannot take a column name as a bound
  // parameter. A new updatable field needs a line here.
  const std::pair<const char*, const std::optional<std::string>*> fields[] = {
      {"UPDATE users SET username = ? WHERE id = ?", &u.username},
      {"UPDATE users SET display_name = ? WHERE id = ?", &u.displayName},
      {"UPDATE users SET avatar_url = ? WHERE id = ?", &u.avatarUrl},
      {"UPDATE users SET lang_tag = ? WHERE id = ?", &u.langTag},
      {"UPDATE users SET location = ? WHERE id = ?", &u.location},
      {"UPDATE users SET timezone = ? WHERE id = ?", &u.timezone},
      {"UPDATE users SET metadata = ? WHERE id = ?", &u.metadata},
  };
  for (const auto& [sql, value] : fields) {
    // value points to the optional: one star reaches the optional and tests whether it is set, two
    // reach the string.
    if (!*value) continue;
    Statement s(db_, sql);
    s.Bind(1, **value).Bind(2, userId).Step();
  }
  Statement s(db_, "UPDATE users SET update_time = ? WHERE id = ?");
  s.Bind(1, Now()).Bind(2, userId).Step();
  tx.Commit();
}

std::optional<StorageObject> Database::FindObject(const std::string& collection,
                                                 const std::string& key, const std::string& owner) {
  // The joined SQL is a temporary that lives until the end of this declaration, long enough since
  // prepare keeps no pointer into it.
  Statement s(db_, (std::string("SELECT ") + kObjectColumns +
                    " FROM storage WHERE collection = ? AND key = ? AND user_id = ?")
                       .c_str());
  s.Bind(1, collection).Bind(2, key).Bind(3, owner);
  if (!s.Step()) return std::nullopt;
  return RowToObject(s);
}

// Answers in the order asked. An object that does not exist and one the caller may not read are
// both left out without an error, so the result can be shorter than the request and callers must
// match by key, not by position.
std::vector<StorageObject> Database::Read(const Caller& caller,
                                          const std::vector<StorageObjectId>& ids) {
  std::lock_guard lock(mutex_);
  std::vector<StorageObject> out;
  for (const auto& id : ids) {
    auto o = FindObject(id.collection, id.key, Owner(id.userId));
    if (o && MayRead(caller, o->userId, o->permissionRead)) out.push_back(std::move(*o));
  }
  return out;
}

// All or nothing: the first rejected write throws and the rollback takes back those before it.
// Each write sees the earlier ones of the same batch, so a second "*" write to the same new key is
// rejected. The acks follow the order of the writes.
std::vector<StorageAck> Database::Write(const Caller& caller,
                                        const std::vector<StorageWrite>& writes) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  std::vector<StorageAck> acks;
  const int64_t now = Now();
  for (const auto& w : writes) {
    const std::string owner = Owner(w.userId);
    // Clients write only under their own id; this also shuts them out of system-owned objects,
    // since an empty user id has already become the system user's.
    if (!caller.Authoritative() && owner != caller.userId) {
      throw ApiError(GrpcCode::InvalidArgument, "Storage write rejected.");
    }
    const std::optional<StorageObject> existing = FindObject(w.collection, w.key, owner);
    // An empty version skips the check, "*" demands that the object does not exist yet, and any
    // other text must equal the stored version. With "ab" stored, a write carrying "ab" passes,
    // while "cd" and "*" are rejected.
    const bool versionOk = w.version.empty() || (w.version == "*" && !existing) ||
                           (w.version != "*" && existing && existing->version == w.version);
    // The stored object's write permission decides, not the one sent along. A client can thus set
    // it to 0 once, and from then on only authoritative callers can change the object.
    const bool permissionOk = caller.Authoritative() || !existing || existing->permissionWrite >= 1;
    if (!versionOk || !permissionOk) {
      throw ApiError(GrpcCode::InvalidArgument, "Storage write rejected.");
    }
    const std::string version = Md5Hex(w.value);
    // The update part leaves create_time out, so an overwritten object keeps its first creation
    // time while both permissions are replaced by the new ones.
    Statement s(db_,
                "INSERT INTO storage (collection, key, user_id, value, version, read, write,"
                " create_time, update_time) VALUES (?,?,?,?,?,?,?,?,?)"
                " ON CONFLICT (collection, user_id, key) DO UPDATE SET value = excluded.value,"
                " version = excluded.version, read = excluded.read, write = excluded.write,"
                " update_time = excluded.update_time");
    s.Bind(1, w.collection).Bind(2, w.key).Bind(3, owner).Bind(4, w.value).Bind(5, version);
    s.Bind(6, int64_t{w.permissionRead}).Bind(7, int64_t{w.permissionWrite}).Bind(8, now).Bind(9, now);
    s.Step();
    StorageAck ack;
    ack.collection = w.collection;
    ack.key = w.key;
    ack.userId = owner;
    ack.version = version;
    acks.push_back(std::move(ack));
  }
  tx.Commit();
  return acks;
}

std::vector<StorageObject> Database::List(const Caller& caller, const std::string& collection,
                                          const std::optional<std::string>& userId, int limit,
                                          const std::string& cursor, std::string* nextCursor) {
  std::lock_guard lock(mutex_);
  // The cursor is the "owner/key" of the last object returned.
  std::string sql = std::string("SELECT ") + kObjectColumns +
                    " FROM storage WHERE collection = ?1 AND (user_id || '/' || key) > ?2";
  // Without a user the listing runs over all owners in the collection. The numbered parameters let
  // ?3 be bound only when this clause is present.
  if (userId) sql += " AND user_id = ?3";
  sql += " ORDER BY user_id, key";
  Statement s(db_, sql.c_str());
  s.Bind(1, collection).Bind(2, cursor);
  if (userId) s.Bind(3, Owner(*userId));
  std::vector<StorageObject> out;
  nextCursor->clear();
  // Read permission is tested here and not in the SQL, so the query has no LIMIT: rows the caller
  // may not see are passed over and do not use up the page.
  while (s.Step()) {
    StorageObject o = RowToObject(s);
    if (!MayRead(caller, o.userId, o.permissionRead)) continue;
    // The page is full and one more readable object exists. Only then is a cursor handed out, so
    // an empty one means the listing is complete.
    if (static_cast<int>(out.size()) == limit) {
      *nextCursor = out.back().userId + "/" + out.back().key;
      break;
    }
    out.push_back(std::move(o));
  }
  return out;
}

namespace {

constexpr const char* kRecordColumns =
    "tournament_id, owner_id, username, score, subscore, num_score, metadata, create_time, update_time, expiry_time";

// Reads by position and must stay in step with kRecordColumns. Rank and maxNumScore are not stored
// with a record; the callers fill them in.
TournamentRecord RowToRecord(const Statement& s) {
  TournamentRecord r;
  r.tournamentId = s.Text(0);
  r.ownerId = s.Text(1);
  r.username = s.Text(2);
  r.score = s.Int(3);
  r.subscore = s.Int(4);
  r.numScore = static_cast<int>(s.Int(5));
  r.metadata = s.Text(6);
  r.createTime = s.Int(7);
  r.updateTime = s.Int(8);
  r.expiryTime = s.Int(9);
  return r;
}

constexpr const char* kTournamentColumns =
    "id, authoritative, sort_order, operator, duration, metadata, title, description, category, start_time,"
    " end_time, max_size, max_num_score, join_required, create_time";

// Tied to the order of kTournamentColumns. The size is not a column and has to be counted by
// PeriodSize.
Tournament RowToTournament(const Statement& s) {
  Tournament t;
  t.id = s.Text(0);
  t.authoritative = s.Int(1) != 0;
  t.sortOrder = s.Text(2);
  t.op = s.Text(3);
  t.duration = s.Int(4);
  t.metadata = s.Text(5);
  t.title = s.Text(6);
  t.description = s.Text(7);
  t.category = s.Int(8);
  t.startTime = s.Int(9);
  t.endTime = s.Int(10);
  t.maxSize = s.Int(11);
  t.maxNumScore = s.Int(12);
  t.joinRequired = s.Int(13) != 0;
  t.createTime = s.Int(14);
  return t;
}

// Counts the records filed under the end of the tournament's active period. Players who joined and
// have not scored yet have a row as well and are counted.
int64_t PeriodSize(sqlite3* db, const Tournament& t) {
  Statement s(db, "SELECT COUNT(*) FROM tournament_score WHERE tournament_id = ?1 AND expiry_time = ?2");
  s.Bind(1, t.id).Bind(2, t.EndActive());
  s.Step();
  return s.Int(0);
}

// The helpers taking the raw connection do not lock; they rely on the calling method holding
// mutex_.
std::optional<Tournament> FindTournament(sqlite3* db, const std::string& id) {
  Statement s(db, (std::string("SELECT ") + kTournamentColumns + " FROM tournament WHERE id = ?1").c_str());
  s.Bind(1, id);
  if (!s.Step()) return std::nullopt;
  Tournament t = RowToTournament(s);
  t.size = PeriodSize(db, t);
  return t;
}

Tournament RequireTournament(sqlite3* db, const std::string& id) {
  std::optional<Tournament> t = FindTournament(db, id);
  if (!t) throw ApiError(GrpcCode::NotFound, "Tournament not found.");
  return *t;
}

std::optional<TournamentRecord> FindRecord(sqlite3* db, const std::string& id, int64_t expiry, const std::string& owner) {
  Statement s(db, (std::string("SELECT ") + kRecordColumns +
                   " FROM tournament_score WHERE tournament_id = ?1 AND expiry_time = ?2 AND owner_id = ?3").c_str());
  s.Bind(1, id).Bind(2, expiry).Bind(3, owner);
  if (!s.Step()) return std::nullopt;
  return RowToRecord(s);
}

// Every record of a period in the tournament's order, ranked from 1.
std::vector<TournamentRecord> RankedRecords(sqlite3* db, const Tournament& t, int64_t expiry) {
  const bool asc = t.sortOrder == "asc";
  // Equal scores go to the record with the earlier update, and the owner id settles what is left.
  // The order is therefore complete, and two calls on the same data give the same ranks.
  const std::string order = asc ? " ORDER BY score ASC, subscore ASC, update_time ASC, owner_id ASC"
                                : " ORDER BY score DESC, subscore DESC, update_time ASC, owner_id ASC";
  Statement s(db, (std::string("SELECT ") + kRecordColumns +
                   " FROM tournament_score WHERE tournament_id = ?1 AND expiry_time = ?2" + order).c_str());
  s.Bind(1, t.id).Bind(2, expiry);
  std::vector<TournamentRecord> all;
  while (s.Step()) {
    all.push_back(RowToRecord(s));
    // The rank is the list's length after adding the record. Ties do not share one: scores 30, 20,
    // 20 in descending order rank 1, 2 and 3.
    all.back().rank = static_cast<int64_t>(all.size());
    all.back().maxNumScore = t.maxNumScore;
  }
  return all;
}

// The period a listing reads: the one named, else the running one; an ended tournament has none.
int64_t ListedPeriod(const Tournament& t, std::optional<int64_t> expiry, int64_t now) {
  // A named period is returned even after the tournament has ended, which is how old results stay
  // readable. Zero or a negative value counts as not named.
  if (expiry && *expiry > 0) return *expiry;
  if (now >= t.EndActive()) throw ApiError(GrpcCode::InvalidArgument, "Tournament has ended.");
  return t.EndActive();
}

}  // namespace

// The arguments are checked before the lock is taken. An end time of 0 skips the comparison with
// the start, and ListTournaments treats it as having no end.
void Database::CreateTournament(const Tournament& t, const std::string& resetSchedule) {
  if (t.id.empty()) throw ApiError(GrpcCode::InvalidArgument, "Tournament ID must be set.");
  if (!resetSchedule.empty()) throw ApiError(GrpcCode::InvalidArgument, "Reset schedules are not supported.");
  if (t.sortOrder != "asc" && t.sortOrder != "desc") throw ApiError(GrpcCode::InvalidArgument, "Invalid sort order.");
  if (t.op != "best" && t.op != "set" && t.op != "incr" && t.op != "decr") {
    throw ApiError(GrpcCode::InvalidArgument, "Invalid operator.");
  }
  if (t.duration <= 0) throw ApiError(GrpcCode::InvalidArgument, "Tournament duration must be above 0.");
  if (t.endTime > 0 && t.endTime < t.startTime) {
    throw ApiError(GrpcCode::InvalidArgument, "Tournament end time cannot be before its start time.");
  }
  std::lock_guard lock(mutex_);
  // Creating an id that already exists does nothing and raises no error: the stored tournament
  // keeps its settings, even if the new ones differ. Callers can thus repeat the call at each
  // start.
  Statement s(db_,
              "INSERT INTO tournament (id, authoritative, sort_order, operator, duration, metadata, title, description,"
              " category, start_time, end_time, max_size, max_num_score, join_required, create_time)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15) ON CONFLICT (id) DO NOTHING");
  s.Bind(1, t.id).Bind(2, int64_t{t.authoritative}).Bind(3, t.sortOrder).Bind(4, t.op).Bind(5, t.duration);
  s.Bind(6, t.metadata).Bind(7, t.title).Bind(8, t.description).Bind(9, t.category).Bind(10, t.startTime);
  // A limit of 0 or less on score attempts is replaced by one million, so the stored value is
  // always positive and WriteTournamentRecord can compare with it directly.
  s.Bind(11, t.endTime).Bind(12, t.maxSize).Bind(13, t.maxNumScore > 0 ? t.maxNumScore : int64_t{1000000});
  s.Bind(14, int64_t{t.joinRequired}).Bind(15, Now());
  s.Step();
}

std::optional<Tournament> Database::GetTournament(const std::string& id) {
  std::lock_guard lock(mutex_);
  return FindTournament(db_, id);
}

// Filters in two steps, the category range in SQL and the times in the loop, then cuts the page
// out of the full list of matches. The cursor is the id of the last tournament on the previous
// page.
TournamentPage Database::ListTournaments(int64_t categoryStart, int64_t categoryEnd, std::optional<int64_t> startTime,
                                         std::optional<int64_t> endTime, int limit, const std::string& cursor,
                                         int64_t now) {
  std::lock_guard lock(mutex_);
  Statement s(db_, (std::string("SELECT ") + kTournamentColumns +
                    " FROM tournament WHERE category >= ?1 AND category <= ?2 ORDER BY category, start_time, id").c_str());
  s.Bind(1, categoryStart).Bind(2, categoryEnd);
  std::vector<Tournament> matching;
  while (s.Step()) {
    Tournament t = RowToTournament(s);
    if (startTime && t.startTime < *startTime) continue;
    // Without an end time the tournaments that are over are dropped. With 0 only those without an
    // end stay, and with any other value those that end at or before it: for 500, an end of 400
    // stays, while 600 and 0 go.
    if (!endTime) {
      if (now >= t.EndActive()) continue;
    } else if (*endTime == 0) {
      if (t.endTime != 0) continue;
    } else if (t.endTime == 0 || t.endTime > *endTime) {
      continue;
    }
    matching.push_back(std::move(t));
  }
  size_t from = 0;
  if (!cursor.empty()) {
    const auto at = std::find_if(matching.begin(), matching.end(), [&cursor](const Tournament& t) { return t.id == cursor; });
    // The page starts just after the cursor's tournament. If that one is no longer among the
    // matches, the page is empty and does not start over from the beginning.
    from = at == matching.end() ? matching.size() : static_cast<size_t>(at - matching.begin()) + 1;
  }
  TournamentPage page;
  for (size_t i = from; i < matching.size(); ++i) {
    if (static_cast<int>(page.tournaments.size()) == limit) {
      page.nextCursor = page.tournaments.back().id;
      break;
    }
    // Sizes cost one query each, so they are counted only for the tournaments actually returned.
    matching[i].size = PeriodSize(db_, matching[i]);
    page.tournaments.push_back(matching[i]);
  }
  return page;
}

// Joining stores a record with score 0 and no attempts in the running period.
// WriteTournamentRecord later finds that row and accepts it as proof of joining.
void Database::JoinTournament(const std::string& id, const std::string& ownerId, const std::string& username,
                              int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  const Tournament t = RequireTournament(db_, id);
  if (!t.ActiveAt(now)) throw ApiError(GrpcCode::InvalidArgument, "Tournament is not active and cannot accept new joins.");
  // Joining twice is harmless: the return without a commit rolls back a transaction that wrote
  // nothing. It stands before the size check so that a player already in a full tournament gets no
  // error.
  if (FindRecord(db_, id, t.EndActive(), ownerId)) return;
  if (t.maxSize > 0 && t.size >= t.maxSize) throw ApiError(GrpcCode::InvalidArgument, "Tournament has reached max size.");
  Statement s(db_,
              "INSERT INTO tournament_score (tournament_id, owner_id, expiry_time, username, score, subscore, num_score,"
              " metadata, create_time, update_time) VALUES (?1, ?2, ?3, ?4, 0, 0, 0, '{}', ?5, ?5)");
  s.Bind(1, id).Bind(2, ownerId).Bind(3, t.EndActive()).Bind(4, username).Bind(5, now).Step();
  tx.Commit();
}

// Checks the writer and the period, works out the new score from the stored record and then
// inserts or updates that row. Everything happens in one transaction under the lock, so two writes
// for the same owner cannot both start from the same old score.
TournamentRecord Database::WriteTournamentRecord(const std::string& tournamentId, const std::string& ownerId,
                                                 const std::string& username, int64_t score, int64_t subscore,
                                                 const std::optional<std::string>& metadata, ScoreWriter writer,
                                                 const std::optional<std::string>& op, int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  const Tournament t = RequireTournament(db_, tournamentId);
  if (writer == ScoreWriter::Client && t.authoritative) {
    throw ApiError(GrpcCode::PermissionDenied, "Tournament only allows authoritative submissions.");
  }
  if (!t.ActiveAt(now)) throw ApiError(GrpcCode::InvalidArgument, "Tournament is not active and cannot accept new scores.");
  // The request's operator, when given, takes precedence over the tournament's own, so it needs
  // the same check as in CreateTournament.
  const std::string how = op.value_or(t.op);
  if (how != "best" && how != "set" && how != "incr" && how != "decr") {
    throw ApiError(GrpcCode::InvalidArgument, "Invalid operator.");
  }
  const int64_t expiry = t.EndActive();
  const std::optional<TournamentRecord> old = FindRecord(db_, tournamentId, expiry, ownerId);
  if (!old && t.joinRequired) {
    throw ApiError(GrpcCode::FailedPrecondition, "Must join tournament before attempting to write value.");
  }
  // Only a new entrant can be turned away for size. A maximum of 0 or less means no limit, and an
  // owner who already has a record may go on scoring in a full tournament.
  if (!old && t.maxSize > 0 && t.size >= t.maxSize) {
    throw ApiError(GrpcCode::InvalidArgument, "Tournament has reached max size.");
  }
  if (old && old->numScore >= t.maxNumScore) {
    throw ApiError(GrpcCode::InvalidArgument, "Reached allowed max number of score attempts.");
  }
  TournamentRecord r = old.value_or(TournamentRecord{});
  // The subscore counts only when the scores are equal. In ascending order with 50/3 stored, 50/2
  // is better and 50/4 is not; in descending order it is the other way round.
  const bool better = !old || (t.sortOrder == "asc" ? (score < r.score || (score == r.score && subscore < r.subscore))
                                                    : (score > r.score || (score == r.score && subscore > r.subscore)));
  if (how == "set" || (how == "best" && better)) {
    r.score = score;
    r.subscore = subscore;
  } else if (how == "incr") {
    r.score += score;
    r.subscore += subscore;
  } else if (how == "decr") {
    // Neither value falls below 0: 10 reduced by 15 gives 0, not -5.
    r.score = std::max<int64_t>(0, r.score - score);
    r.subscore = std::max<int64_t>(0, r.subscore - subscore);
  }
  // The score bound here is the final result worked out above, so the update simply stores it.
  // Each accepted write counts as an attempt, even a "best" that changed nothing: a new row starts
  // at 1, and a joined one goes from 0 to 1.
  Statement s(db_,
              "INSERT INTO tournament_score (tournament_id, owner_id, expiry_time, username, score, subscore, num_score,"
              " metadata, create_time, update_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, COALESCE(?7, '{}'), ?8, ?8)"
              " ON CONFLICT (tournament_id, expiry_time, owner_id) DO UPDATE SET num_score = num_score + 1,"
              " username = excluded.username, metadata = COALESCE(?7, metadata), update_time = excluded.update_time,"
              " score = excluded.score, subscore = excluded.subscore");
  s.Bind(1, tournamentId).Bind(2, ownerId).Bind(3, expiry).Bind(4, username).Bind(5, r.score).Bind(6, r.subscore);
  // Left unbound, the metadata is NULL: the stored one stays.
  if (metadata) s.Bind(7, *metadata);
  s.Bind(8, now).Step();
  // Read back before the commit, which works because a connection sees its own uncommitted
  // changes. The row was written just above, so the optional holds a value.
  TournamentRecord written = *FindRecord(db_, tournamentId, expiry, ownerId);
  written.maxNumScore = t.maxNumScore;
  // The rank follows from the whole period's order, so the period is read again with the new score
  // in place. An owner has one record a period, hence one match.
  for (const TournamentRecord& ranked : RankedRecords(db_, t, expiry)) {
    if (ranked.ownerId == ownerId) written.rank = ranked.rank;
  }
  tx.Commit();
  return written;
}

// Ranks the whole period, then takes one page from it and picks out the asked owners separately,
// whether or not they are on that page. The cursor is a plain position in the ranking, counted
// from 0.
TournamentRecords Database::ListTournamentRecords(const std::string& tournamentId,
                                                  const std::vector<std::string>& ownerIds, int limit,
                                                  const std::string& cursor, std::optional<int64_t> expiry,
                                                  int64_t now) {
  std::lock_guard lock(mutex_);
  const Tournament t = RequireTournament(db_, tournamentId);
  const std::vector<TournamentRecord> all = RankedRecords(db_, t, ListedPeriod(t, expiry, now));
  TournamentRecords out;
  out.rankCount = static_cast<int64_t>(all.size());
  size_t from = 0;
  if (!cursor.empty()) {
    // Text that is no number and a number too large both make stoul throw, and both become
    // InvalidArgument for the client.
    try {
      from = std::stoul(cursor);
    } catch (const std::exception&) {
      throw ApiError(GrpcCode::InvalidArgument, "Malformed cursor was used.");
    }
  }
  // With 25 records and a limit of 10, the first page ends with cursor "10", the second with "20",
  // and the third holds five and has none. A limit of 0 gives no page at all but still the owners'
  // records and the count.
  for (size_t i = from; limit > 0 && i < all.size(); ++i) {
    if (static_cast<int>(out.records.size()) >= limit) {
      out.nextCursor = std::to_string(i);
      break;
    }
    out.records.push_back(all[i]);
  }
  // One page back, but not before the start: from 20 with a limit of 10 the cursor is "10", from 5
  // it is "0". The comparison comes first because the subtraction is unsigned and would wrap
  // round.
  if (from > 0) out.prevCursor = std::to_string(from > static_cast<size_t>(limit) ? from - limit : 0);
  for (const std::string& owner : ownerIds) {
    for (const TournamentRecord& r : all) {
      if (r.ownerId == owner) out.ownerRecords.push_back(r);
    }
  }
  return out;
}

// Gives up to limit records with the owner's near the middle, each with its rank in the whole
// period. An owner without a record gets an empty list with the total count and no error.
TournamentRecords Database::ListTournamentRecordsAroundOwner(const std::string& tournamentId, const std::string& ownerId,
                                                             int limit, std::optional<int64_t> expiry, int64_t now) {
  std::lock_guard lock(mutex_);
  const Tournament t = RequireTournament(db_, tournamentId);
  const std::vector<TournamentRecord> all = RankedRecords(db_, t, ListedPeriod(t, expiry, now));
  TournamentRecords out;
  out.rankCount = static_cast<int64_t>(all.size());
  const auto own = std::find_if(all.begin(), all.end(), [&ownerId](const TournamentRecord& r) { return r.ownerId == ownerId; });
  if (own == all.end()) return out;
  const int64_t at = own - all.begin();
  const int64_t count = std::min<int64_t>(limit, static_cast<int64_t>(all.size()));
  // The clamp shifts the window at either end of the list instead of shortening it. With 10
  // records and a limit of 5, position 4 gives 2 to 6, position 0 gives 0 to 4, and position 9
  // gives 5 to 9. Since count is at most the list's size, the upper bound never drops below 0.
  const int64_t first = std::clamp<int64_t>(at - (count - 1) / 2, 0, static_cast<int64_t>(all.size()) - count);
  out.records.assign(all.begin() + first, all.begin() + first + count);
  return out;
}

bool Database::UserExists(const std::string& userId) {
  std::lock_guard lock(mutex_);
  Statement s(db_, "SELECT 1 FROM users WHERE id = ?");
  s.Bind(1, userId);
  return s.Step();
}

// Saves the batch as a whole: one unknown recipient throws NotFound and none of the notifications
// is kept.
void Database::SaveNotifications(const std::vector<std::pair<std::string, Notification>>& notifications) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  for (const auto& [userId, n] : notifications) {
    {
      // The foreign key would refuse the row as well, but only with a general database error; the
      // check gives the caller a NotFound.
      Statement user(db_, "SELECT 1 FROM users WHERE id = ?");
      user.Bind(1, userId);
      if (!user.Step()) throw ApiError(GrpcCode::NotFound, "User account not found.");
    }
    Statement s(db_,
                "INSERT INTO notification (id, user_id, subject, content, code, sender_id, create_time)"
                " VALUES (?,?,?,?,?,?,?)");
    s.Bind(1, n.id).Bind(2, userId).Bind(3, n.subject).Bind(4, n.content).Bind(5, int64_t{n.code});
    s.Bind(6, n.senderId).Bind(7, n.createTime).Step();
  }
  tx.Commit();
}

// Oldest first, starting after the given sequence number. page.last is the number to pass as after
// for the next page; when no row matches it keeps its initial value. AUTOINCREMENT never hands out
// a number again, so deleting notifications cannot make a later one fall behind a client's
// position.
NotificationPage Database::ListNotifications(const std::string& userId, int limit, int64_t after) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT seq, id, subject, content, code, sender_id, create_time FROM notification"
              " WHERE user_id = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3");
  s.Bind(1, userId).Bind(2, after).Bind(3, int64_t{limit});
  NotificationPage page;
  while (s.Step()) {
    page.last = s.Int(0);
    Notification n;
    n.id = s.Text(1);
    n.subject = s.Text(2);
    n.content = s.Text(3);
    n.code = static_cast<int>(s.Int(4));
    n.senderId = s.Text(5);
    n.createTime = s.Int(6);
    n.persistent = true;
    page.notifications.push_back(std::move(n));
  }
  return page;
}

// One INSERT is its own transaction in SQLite, so none is opened. The database assigns seq, which
// gives the order ListChannelMessages pages by; the message's own times play no part in it.
void Database::SaveChannelMessage(const ChannelMessage& m) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "INSERT INTO channel_message (id, channel_id, code, sender_id, username, content, create_time,"
              " update_time, room_name, group_id, user_id_one, user_id_two) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
  s.Bind(1, m.messageId).Bind(2, m.channelId).Bind(3, int64_t{m.code}).Bind(4, m.senderId).Bind(5, m.username);
  s.Bind(6, m.content).Bind(7, m.createTime).Bind(8, m.updateTime).Bind(9, m.roomName).Bind(10, m.groupId);
  s.Bind(11, m.userIdOne).Bind(12, m.userIdTwo).Step();
}

// Pages through a channel in either direction. from is a sequence number and is itself excluded,
// so passing the seq of the last message received continues without repeating it.
ChannelMessagePage Database::ListChannelMessages(const std::string& channelId, int limit, bool ascending,
                                                 std::optional<int64_t> from) {
  std::lock_guard lock(mutex_);
  const char* sql = ascending
                        ? "SELECT seq, id, channel_id, code, sender_id, username, content, create_time, update_time,"
                          " room_name, group_id, user_id_one, user_id_two FROM channel_message"
                          " WHERE channel_id = ?1 AND seq > ?2 ORDER BY seq ASC LIMIT ?3"
                        : "SELECT seq, id, channel_id, code, sender_id, username, content, create_time, update_time,"
                          " room_name, group_id, user_id_one, user_id_two FROM channel_message"
                          " WHERE channel_id = ?1 AND seq < ?2 ORDER BY seq DESC LIMIT ?3";
  Statement s(db_, sql);
  // Without a start, ascending begins above 0 and descending below the largest number, so both
  // cover the whole channel. One row more than the limit is asked for, to learn whether anything
  // follows; widening first keeps the addition from overflowing an int.
  s.Bind(1, channelId).Bind(2, from.value_or(ascending ? int64_t{0} : std::numeric_limits<int64_t>::max())).Bind(3, int64_t{limit} + 1);
  ChannelMessagePage page;
  while (s.Step()) {
    // Reached only for the extra row: with a limit of 20, the 21st sets more and is not returned.
    if (static_cast<int>(page.messages.size()) == limit) {
      page.more = true;
      break;
    }
    ChannelMessage m;
    m.seq = s.Int(0);
    m.messageId = s.Text(1);
    m.channelId = s.Text(2);
    m.code = static_cast<int>(s.Int(3));
    m.senderId = s.Text(4);
    m.username = s.Text(5);
    m.content = s.Text(6);
    m.createTime = s.Int(7);
    m.updateTime = s.Int(8);
    m.roomName = s.Text(9);
    m.groupId = s.Text(10);
    m.userIdOne = s.Text(11);
    m.userIdTwo = s.Text(12);
    page.messages.push_back(std::move(m));
  }
  return page;
}

// The user id in the condition keeps a user from deleting somebody else's notifications. Ids that
// match nothing are passed over without an error.
void Database::DeleteNotifications(const std::string& userId, const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  for (const std::string& id : ids) {
    Statement s(db_, "DELETE FROM notification WHERE user_id = ? AND id = ?");
    s.Bind(1, userId).Bind(2, id).Step();
  }
  tx.Commit();
}

// Returns the accounts in the order first asked, each once, and leaves out unknown ids. Each id is
// searched for in the list of those seen, so the work grows with the square of the number of ids.
std::vector<Account> Database::GetUsers(const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  std::vector<Account> out;
  std::vector<std::string> seen;
  for (const std::string& id : ids) {
    if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
    seen.push_back(id);
    if (auto a = ReadAccount(id)) out.push_back(std::move(*a));
  }
  return out;
}

// How source sees destination, or nothing when there is no row. Callers compare the optional
// directly with a state, and an empty one equals none of them. Like the other edge helpers it
// expects mutex_ to be held.
std::optional<int> Database::EdgeState(const std::string& source, const std::string& destination) {
  Statement s(db_, "SELECT state FROM user_edge WHERE source_id = ? AND destination_id = ?");
  s.Bind(1, source).Bind(2, destination);
  if (!s.Step()) return std::nullopt;
  return static_cast<int>(s.Int(0));
}

// Writes one direction only; a method that changes a relation for both sides must call it twice
// within one transaction. Both ids must belong to existing users, or the foreign keys make it
// throw.
void Database::SetEdge(const std::string& source, const std::string& destination, FriendState state) {
  Statement s(db_,
              "INSERT INTO user_edge (source_id, destination_id, state, update_time) VALUES (?,?,?,?)"
              " ON CONFLICT (source_id, destination_id) DO UPDATE SET state = excluded.state,"
              " update_time = excluded.update_time");
  s.Bind(1, source).Bind(2, destination).Bind(3, int64_t{static_cast<int>(state)}).Bind(4, Now()).Step();
}

// Deleting an edge that is not there is no error, so callers need not check first.
void Database::DropEdge(const std::string& source, const std::string& destination) {
  Statement s(db_, "DELETE FROM user_edge WHERE source_id = ? AND destination_id = ?");
  s.Bind(1, source).Bind(2, destination).Step();
}

FriendPage Database::ListFriends(const std::string& userId, std::optional<int> state, int limit, int64_t offset) {
  std::lock_guard lock(mutex_);
  Statement s(db_,
              "SELECT destination_id, state, update_time FROM user_edge WHERE source_id = ?1"
              " AND (?2 < 0 OR state = ?2) ORDER BY state, update_time, destination_id LIMIT ?3 OFFSET ?4");
  // -1 stands for no filter, which the condition ?2 < 0 lets through for every state. As with
  // channel messages, one extra row tells whether there is a next page.
  s.Bind(1, userId).Bind(2, int64_t{state.value_or(-1)}).Bind(3, int64_t{limit} + 1).Bind(4, offset);
  FriendPage page;
  int64_t read = 0;
  while (s.Step()) {
    if (read == limit) {
      page.next = offset + limit;
      break;
    }
    // Counts rows and not friends added, because the offset counts rows too. With offset 40 and
    // limit 20 the next page starts at 60, even if an account could not be read.
    ++read;
    if (auto a = ReadAccount(s.Text(0))) {
      page.friends.push_back(Friend{std::move(*a), static_cast<int>(s.Int(1)), s.Int(2)});
    }
  }
  return page;
}

// Both directions are read and written in one transaction, so the two sides cannot end up
// disagreeing. The result tells the caller whether an invitation went out, one was accepted, or
// nothing changed.
FriendAdd Database::AddFriend(const std::string& userId, const std::string& targetId) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  const std::optional<int> mine = EdgeState(userId, targetId);
  const std::optional<int> theirs = EdgeState(targetId, userId);
  FriendAdd done = FriendAdd::Nothing;
  // A target who blocked the user never hears of the request; a user's own block is lifted by asking.
  if (theirs == static_cast<int>(FriendState::Blocked)) return done;
  // The target had already asked, so asking back counts as accepting and makes both sides friends.
  if (mine == static_cast<int>(FriendState::InviteReceived)) {
    SetEdge(userId, targetId, FriendState::Friend);
    SetEdge(targetId, userId, FriendState::Friend);
    done = FriendAdd::Accepted;
  } else if (mine != static_cast<int>(FriendState::Friend) && mine != static_cast<int>(FriendState::InviteSent)) {
    // Reached when the user has no edge to the target or has blocked them. An existing friendship
    // or an invitation already sent falls through and changes nothing, so asking again does not
    // produce a second invitation.
    SetEdge(userId, targetId, FriendState::InviteSent);
    SetEdge(targetId, userId, FriendState::InviteReceived);
    done = FriendAdd::Invited;
  }
  tx.Commit();
  return done;
}

// Serves for ending a friendship, withdrawing or declining an invitation and lifting the user's
// own block, as all of these remove the user's edge.
void Database::DeleteFriend(const std::string& userId, const std::string& targetId) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  DropEdge(userId, targetId);
  // The target's edge goes too unless it is a block: otherwise a blocked user could remove the
  // block by deleting the friend.
  if (EdgeState(targetId, userId) != static_cast<int>(FriendState::Blocked)) DropEdge(targetId, userId);
  tx.Commit();
}

// Replaces whatever the user's edge was and takes away the target's side, so a friendship or open
// invitation ends for both. If the target has blocked the user as well, both blocks stand, and
// each is lifted only by the one who set it.
void Database::BlockFriend(const std::string& userId, const std::string& targetId) {
  std::lock_guard lock(mutex_);
  Transaction tx(db_);
  SetEdge(userId, targetId, FriendState::Blocked);
  if (EdgeState(targetId, userId) != static_cast<int>(FriendState::Blocked)) DropEdge(targetId, userId);
  tx.Commit();
}

}  // namespace gmserver
