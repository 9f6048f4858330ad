// Logging facade and crash-report hook.
#include "core/log/DebugUtils.h"

#include <execinfo.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "core/app/ActionUpdate.h"
#include "core/app/AppServices.h"
#include "core/log/DebugToScreen.h"
#include "core/app/MainThreadDispatcher.h"
#include "core/config/TestConfig.h"
#include "core/app/UpdateManager.h"
#include "core/record/UserData.h"
#include "engine/system/Application.h"
#include "engine/objects/SceneManager.h"
#include "engine/system/SystemLanguage.h"
#include "engine/loop/WallClock.h"

namespace game {
namespace {

// Feeds engine log lines to the on-screen window and sends exceptions as crash reports. Init
// records the main thread and registers the listener; ProcessExceptionReport then moves worker
// lines to that thread, shows them, and sends a report if the gate isCanSend is open. Sending
// closes the gate, and an item on the UpdateManager loop reopens it. Record source and report
// sender are plugged in from outside, and Reset undoes it all.
constexpr float kReportInterval = 30.0f;

// Main-thread state of the hook.
int hookToken = 0;
// Weak, because the gate item is handed over to the loop; Reset reaches it only if it still
// exists.
std::weak_ptr<ActionUpdate> gateItem;
DebugUtils::PlayerRecordSource recordSource;
DebugUtils::ReportSender reportSender;

bool HasInternet() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

// "yyyy-MM-dd HH:mm:ss,fff" on the local clock.
std::string LocalTimeText() {
  // Seconds and milliseconds come from this one reading, so they cannot straddle a second
  // boundary.
  const int64_t ticks = engine::WallClock::LocalTicks();
  char millis[8];
  std::snprintf(millis, sizeof millis, ",%03d", engine::WallClock::PartsFromTicks(ticks).millisecond);
  return engine::WallClock::Format(ticks, "yyyy-MM-dd HH:mm:ss") + millis;
}

std::string CurrentStackTrace() {
  void* frames[64];
  const int count = backtrace(frames, 64);
  // backtrace_symbols returns a single malloc block holding the array and its strings, so one free
  // releases everything. It gives null on failure, and the trace is then just line breaks.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, count), std::free);
  std::string text;
  // Frame 0 is this function.
  for (int i = 1; i < count; ++i) {
    if (symbols) text += symbols.get()[i];
    text += '\n';
  }
  return text;
}

// Takes a copy because it lowercases the text in place. The search covers the whole report, so a
// match in the stack trace counts as much as one in the message.
bool MentionsMopub(std::string report) {
  std::transform(report.begin(), report.end(), report.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return report.find("mopub") != std::string::npos;
}

bool LoggedOnSocial() {
  AppServices* services = AppServices::Instance();
  return services != nullptr && services->CheckFacebookLogin();
}

std::string PlayerSummary() {
  // With no source set, or a source that returns null, the summary is the single word "Error" and
  // the report still goes out.
  const UserData* record = recordSource ? recordSource() : nullptr;
  if (record == nullptr) return "Error";
  const auto number = [](auto value) { return std::to_string(value); };
  return "level : " + number(record->level) +                                      //
         "\nPlot : " + number(record->LastFinishTaskStage) + " - " + number(record->LastFinishTaskID) +
         "\nFaceBookID : " + record->facebookId +                                   //
         "\nDevice : " + engine::Application::deviceModel() +                       //
         "\nLanguage : " + engine::SystemLanguageName(record->language) +           //
         "\nSceneName : " + engine::SceneManager::GetActiveScene().name() +         //
         "\nMoneySpend : " + number(record->moneySpend) +                           //
         "\nGold : " + number(record->coin) +                                       //
         "\nScroll : " + number(record->scrollNum) +                                //
         "\nIsLogon : " + DebugUtils::TextOf(LoggedOnSocial()) +
         "\nFirstDownloadVersion : " + record->FirstDownloadVersion +               //
         "\nlastVersion : " + record->lastVersion +                                 //
         "\nnowVersion : " + record->nowVersion;
}

void SendReport(const std::string& report) {
  // A sender that was set replaces the AppServices route entirely; there is no fallback if it
  // fails.
  if (reportSender) {
    reportSender(report);
    return;
  }
  AppServices* services = AppServices::Instance();
  if (services != nullptr && services->SendBugInfo(report)) return;
  // This line comes back through the log listener, but as an error, and only exceptions are sent,
  // so it cannot start another report.
  DebugUtils::LogError(DebugType::Other, "Crash report not sent: there is no FacebookUtilities");
}

// Reopens the report gate once more than 30 s of frame time have passed since it closed.
std::shared_ptr<ActionUpdate> MakeGateItem() {
  return std::make_shared<ActionUpdate>([clock = 0.0f](float deltaTime) mutable {
    // The clock is tested before the frame is added. With frames of 0.5 s it stands at 30.0 after
    // 60 frames, which is not enough, reaches 30.5 in frame 61, and the gate opens in frame 62.
    if (!DebugUtils::isCanSend && clock > kReportInterval) {
      clock = 0.0f;
      DebugUtils::isCanSend = true;
    }
    if (!DebugUtils::isCanSend) clock += deltaTime;
    return false;
  });
}

}  // namespace

void DebugUtils::LogError(DebugType type, std::string_view message) {
  engine::Debug::LogError(DebugTypeName(type) + " : " + std::string(message));
}

// Building a string_view from a null pointer is undefined, so null becomes an empty message here.
void DebugUtils::LogError(DebugType type, const char* message) {
  LogError(type, message == nullptr ? std::string_view() : std::string_view(message));
}

void DebugUtils::Assert(bool cond, std::string_view message) {
  if (DebugMode && !cond) throw std::logic_error(std::string(message));
}

void DebugUtils::Init(engine::GameObject& go) {
  // A nonzero token means the listener is in place; a second registration would process every line
  // twice.
  if (hookToken != 0) return;
  // The thread that calls Init counts as the main thread from here on. This must precede the
  // listener, since lines arriving while the id is empty are dropped.
  _mainThreadId = std::this_thread::get_id();
  MainThreadDispatcher::Instance();
  hookToken = engine::Debug::AddLogListener(
      [](const std::string& message, const std::string& stackTrace, engine::LogType type) {
        ProcessExceptionReport(message, stackTrace, type);
      });
  DebugMode = TestConfig::isEnableDebug;
  if (TestConfig::isCommitBugToServer) {
    if (UpdateManager* loop = UpdateManager::Instance()) {
      auto gate = MakeGateItem();
      // The weak copy is taken before the move below, which leaves gate empty.
      gateItem = gate;
      loop->AddNormalUpdateToManager(std::move(gate));
    } else {
      LogError(DebugType::Other, "DebugUtils.Init: there is no UpdateManager to reopen the crash-report gate");
    }
  }
  if (TestConfig::isShowBugWindow) DebugToScreen::Init(go);
}

void DebugUtils::ProcessExceptionReport(const std::string& message, const std::string& stackTrace,
                                        engine::LogType type) {
  // Only errors and exceptions go on; dropping the rest first keeps worker lines off the queue.
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  const std::thread::id mainThread = _mainThreadId.load();
  // Before Init there is no main thread to hand over to.
  if (mainThread == std::thread::id()) return;
  if (std::this_thread::get_id() != mainThread) {
    // The lambda captures copies, because the references may end with the logging call while the
    // posted work runs later.
    MainThreadDispatcher::Post(
        [message, stackTrace, type] { ProcessExceptionReport(message, stackTrace, type); });
    return;
  }
  // The window gets errors as well as exceptions, whatever the conditions for sending say.
  LogOnScreen(message, type, stackTrace);
  if (!TestConfig::isCommitBugToServer || !HasInternet() || !isCanSend ||
      type != engine::LogType::Exception) {
    return;
  }
  const std::string report = "[" + std::string(engine::Debug::LogTypeName(type)) + "]:" + LocalTimeText() +
                             ":" + message + "\n" + stackTrace + "\n" + PlayerSummary() + "\n";
  // Tested before the gate closes, so a report dropped here does not use up the interval.
  if (MentionsMopub(report)) return;
  // Closed before sending, so an exception logged on this thread during the send finds the gate
  // shut and does not send again.
  isCanSend = false;
  SendReport(report);
}

// Neither checks nor closes the gate, so each call can send. It does not switch threads either:
// call it on the main thread, whose state PlayerSummary and SendReport read.
void DebugUtils::ProcessExceptionReportCustom(const std::string& message) {
  if (!TestConfig::isCommitBugToServer || !HasInternet()) return;
  const std::string report = LocalTimeText() + ":" + message + "\n" + PlayerSummary() + "\n";
  if (MentionsMopub(report)) return;
  SendReport(report);
}

void DebugUtils::LogOnScreen(const std::string& message, engine::LogType type,
                             const std::string& stackTrace) {
  // The window takes nothing while it is off; skip walking the stack for it.
  if (message.empty() || !TestConfig::isShowBugWindow) return;
  // Only a line that came without a trace pays for walking the stack at this point.
  const std::string trace = stackTrace.empty() ? CurrentStackTrace() : stackTrace;
  DebugToScreen::PostException("[" + std::string(engine::Debug::LogTypeName(type)) + "]:" +
                               LocalTimeText() + ":" + message + "'\n'" + trace);
}

void DebugUtils::SetPlayerRecordSource(PlayerRecordSource source) { recordSource = std::move(source); }

void DebugUtils::SetReportSender(ReportSender sender) { reportSender = std::move(sender); }

void DebugUtils::Reset() {
  if (hookToken != 0) engine::Debug::RemoveLogListener(hookToken);
  hookToken = 0;
  // Marks the item finished on the loop, so that a later Init can add its own gate with a clock at
  // zero.
  if (auto gate = gateItem.lock()) gate->isFinish = true;
  gateItem.reset();
  // With the id empty again, ProcessExceptionReport ignores lines until the next Init.
  _mainThreadId = std::thread::id();
  DebugMode = false;
  isCanSend = true;
  recordSource = nullptr;
  reportSender = nullptr;
}

}  // namespace game
