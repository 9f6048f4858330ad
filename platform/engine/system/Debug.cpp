// Log stream: a listener list copied out of the lock before each delivery, so listeners may
// change the list (or log) without deadlock.
#include "engine/system/Debug.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#if defined(__GNUG__)
#include <cxxabi.h>
#include <cstdlib>
#endif

namespace engine {
namespace {

// Each log call becomes one text that goes to stderr, if the console is on, and then to a snapshot
// of the listener entries. State guards the shared list with one mutex, while every Entry uses its
// own to track the threads inside its listener. Listeners run with none of these mutexes held.
// Removal takes the entry off the list first and then deactivates it, which blocks until other
// threads have left the listener.
struct Entry {
  int token = 0;
  Debug::Listener listener;
  // Threads now inside this listener; removal waits for the other threads to leave it, so the
  // owner of the listener may be destroyed once RemoveLogListener returns.
  std::mutex callMutex;
  std::condition_variable callDone;
  // One id for each call in progress; a listener that logs puts its thread in here again.
  std::vector<std::thread::id> callers;
  bool active = true;

  void Call(const std::string& message, const std::string& stackTrace, LogType type) {
    const auto self = std::this_thread::get_id();
    {
      std::lock_guard<std::mutex> lock(callMutex);
      // An Emit on another thread may still hold this entry in a snapshot taken before the
      // removal.
      if (!active) return;
      callers.push_back(self);
    }
    // Leaving is done in a destructor so that a listener that throws is also taken off; otherwise
    // Deactivate could wait forever.
    struct Leave {
      Entry& entry;
      std::thread::id self;
      ~Leave() {
        std::lock_guard<std::mutex> lock(entry.callMutex);
        // Erases a single occurrence, so outer calls of the same thread stay counted.
        entry.callers.erase(std::find(entry.callers.begin(), entry.callers.end(), self));
        entry.callDone.notify_all();
      }
    } leave{*this, self};
    listener(message, stackTrace, type);
  }

  void Deactivate() {
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(callMutex);
    active = false;
    callDone.wait(lock, [&] {
      // The caller's own id is let pass: a listener removing itself is still in callers and would
      // otherwise wait for itself.
      return std::all_of(callers.begin(), callers.end(), [&](auto id) { return id == self; });
    });
  }
};

struct State {
  std::mutex mutex;
  std::vector<std::shared_ptr<Entry>> entries;
  int nextToken = 1;
  std::atomic<ConsoleOutput> console{ConsoleOutput::On};
  // Keeps a line and its stack text together when several threads log at once.
  std::mutex consoleMutex;
};

State& GetState() {
  static State state;
  return state;
}

std::string TypeName(const std::exception& e) {
  const char* raw = typeid(e).name();
#if defined(__GNUG__)
  int status = 0;
  // __cxa_demangle returns a malloc'ed string, hence free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return raw;
}

void Emit(std::string_view message, const std::string& stackTrace, LogType type) {
  State& state = GetState();
  const std::string text(message);
  if (state.console.load() == ConsoleOutput::On) {
    std::lock_guard<std::mutex> lock(state.consoleMutex);
    std::fprintf(stderr, "[%s] %s\n", Debug::LogTypeName(type), text.c_str());
    if (!stackTrace.empty()) std::fprintf(stderr, "  %s\n", stackTrace.c_str());
  }
  std::vector<std::shared_ptr<Entry>> snapshot;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // The copied shared_ptrs keep entries alive even if they are removed during delivery.
    snapshot = state.entries;
  }
  for (const auto& entry : snapshot) entry->Call(text, stackTrace, type);
}

}  // namespace

void Debug::Log(std::string_view message) { Emit(message, {}, LogType::Log); }

void Debug::LogWarning(std::string_view message) { Emit(message, {}, LogType::Warning); }

void Debug::LogError(std::string_view message) { Emit(message, {}, LogType::Error); }

void Debug::LogException(const std::exception& e) {
  const std::string type = TypeName(e);
  Emit(type + ": " + e.what(), type, LogType::Exception);
}

int Debug::AddLogListener(Listener listener) {
  State& state = GetState();
  auto entry = std::make_shared<Entry>();
  entry->listener = std::move(listener);
  std::lock_guard<std::mutex> lock(state.mutex);
  entry->token = state.nextToken++;
  state.entries.push_back(entry);
  return entry->token;
}

void Debug::RemoveLogListener(int token) {
  State& state = GetState();
  std::shared_ptr<Entry> removed;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    auto it = std::find_if(state.entries.begin(), state.entries.end(),
                           [&](const auto& e) { return e->token == token; });
    if (it == state.entries.end()) return;
    removed = *it;
    state.entries.erase(it);
  }
  // Done after state.mutex is released: a listener being waited for may itself log, which needs
  // that mutex.
  removed->Deactivate();
}

void Debug::SetConsoleOutput(ConsoleOutput output) { GetState().console.store(output); }

ConsoleOutput Debug::GetConsoleOutput() { return GetState().console.load(); }

const char* Debug::LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the enum.
  return "Log";
}

}  // namespace engine
