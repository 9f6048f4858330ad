// The logging facade's line forms and the crash-report hook: hand-over to the main thread, the
// 30 s gate, report texts, and the conditions that send nothing.
#include "core/log/DebugUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/log/DebugToScreen.h"
#include "core/config/TestConfig.h"
#include "core/record/UserData.h"
#include "engine/system/Application.h"
#include "engine/system/Debug.h"
#include "engine/objects/SceneManager.h"
#include "engine/loop/Time.h"
#include "CrashReportFixture.h"

namespace {

using engine::LogType;
using game::DebugType;
using game::DebugUtils;
using logging_test::CrashReportFixture;
using logging_test::kNowText;

// The line forms need neither the hook nor the recorded reports, so the plain engine fixture is
// enough.
class DebugUtilsLines : public testing_support::EngineFixture {};

TEST_F(DebugUtilsLines, ErrorLinesCarryTheCategoryName) {
  const int number = 42;
  const int* noNumber = nullptr;
  const char* noText = nullptr;
  struct Case {
    std::function<void()> log;
    std::string line;
  };
  // The cases fix how a value becomes text: a bool is "True", a null pointer is empty, a pointer
  // prints what it points to and an exception prints its message. A category outside the enum
  // prints its number.
  const std::vector<Case> cases = {
      {[] { DebugUtils::LogError(DebugType::NetWork, "x"); }, "NetWork : x"},
      {[] { DebugUtils::LogError(DebugType::Battle, std::string("board")); }, "Battle : board"},
      {[] { DebugUtils::LogError(DebugType::Effect, std::string_view("pool")); }, "Effect : pool"},
      {[] { DebugUtils::LogError(DebugType::Plot, "a"); }, "Plot : a"},
      {[] { DebugUtils::LogError(DebugType::IO, "b"); }, "IO : b"},
      {[] { DebugUtils::LogError(DebugType::UI, 7); }, "UI : 7"},
      {[] { DebugUtils::LogError(DebugType::SDK, true); }, "SDK : True"},
      {[&] { DebugUtils::LogError(DebugType::Other, noText); }, "Other : "},
      {[&] { DebugUtils::LogError(DebugType::Other, noNumber); }, "Other : "},
      {[&] { DebugUtils::LogError(DebugType::UI, &number); }, "UI : 42"},
      {[] { DebugUtils::LogError(DebugType::IO, std::runtime_error("disk full")); }, "IO : disk full"},
      {[] { DebugUtils::LogError(static_cast<DebugType>(9), "odd"); }, "9 : odd"},
  };
  for (const Case& c : cases) {
    log.Clear();
    c.log();
    const auto lines = log.Lines();
    // One call must give exactly one line; the assertion also guards the access to lines[0].
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines[0].message, c.line);
    EXPECT_EQ(lines[0].type, LogType::Error);
  }
}

TEST_F(DebugUtilsLines, DebugAndWarningLinesWriteNothing) {
  DebugUtils::Log(DebugType::UI, "shown?");
  DebugUtils::Log(DebugType::Other, 12);
  DebugUtils::LogWarning(DebugType::NetWork, std::string("slow"));
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(DebugUtilsLines, AssertFailsOnlyInDebugMode) {
  // Outside debug mode a failed condition passes silently; in it the same call throws
  // std::logic_error. The flag is static, so the test switches it off again at the end.
  DebugUtils::DebugMode = false;
  EXPECT_NO_THROW(DebugUtils::Assert(false, "type is null !"));
  DebugUtils::DebugMode = true;
  EXPECT_NO_THROW(DebugUtils::Assert(true, "fine"));
  EXPECT_THROW(DebugUtils::Assert(false, "type is null !"), std::logic_error);
  DebugUtils::DebugMode = false;
}

class DebugUtilsHook : public CrashReportFixture {};

// "first" is sent and closes the gate. At 10 s the gate is still shut, so "second" is dropped and
// not kept for later. By 40 s more than 30 s have passed and "third" goes out.
TEST_F(DebugUtilsHook, WorkerExceptionsAt0And10And40SecondsGiveTwoReportsOnTheMainThread) {
  DebugUtils::Init(*boot);
  LogExceptionOnWorker("first");
  StepUntilTime(10.0f);
  LogExceptionOnWorker("second");
  StepUntilTime(40.0f);
  LogExceptionOnWorker("third");
  // A worker's line is handled by the frame loop, so the last one needs further frames before the
  // reports are counted.
  Step(2);

  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].text.find("first"), std::string::npos);
  EXPECT_NE(reports[1].text.find("third"), std::string::npos);
  for (const auto& report : reports) EXPECT_EQ(report.thread, mainThread);
}

TEST_F(DebugUtilsHook, WorkerLineIsHandledInALaterFrameWithTheWorkersStackTrace) {
  DebugUtils::Init(*boot);
  std::thread([] {
    DebugUtils::ProcessExceptionReport("NullReference", "at Worker.Run ()", LogType::Exception);
  }).join();
  // The worker has already been joined, so an empty list here proves that it left the report to
  // the main thread and did not send it itself.
  EXPECT_TRUE(reports.empty());
  Step();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].thread, mainThread);
  // With no player record source set, the closing summary is just "Error".
  EXPECT_EQ(reports[0].text, std::string("[Exception]:") + kNowText + ":NullReference\nat Worker.Run ()\nError\n");
}

// secondAt is the engine time in seconds at which the second exception is logged, and reports is
// the total expected by the end.
struct GateCase {
  float secondAt;
  std::size_t reports;
};

class DebugUtilsGate : public CrashReportFixture, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DebugUtilsGate, ASecondExceptionIsReportedOnlyMoreThan30SecondsAfterTheFirst) {
  DebugUtils::Init(*boot);
  LogExceptionOnWorker("first");
  Step();
  StepUntilTime(GetParam().secondAt);
  LogExceptionOnWorker("second");
  Step(2);
  EXPECT_EQ(reports.size(), GetParam().reports);
  // Closed in every case: at 10 and 29 s the first report still holds it, and at 31 s the second
  // report has closed it again.
  EXPECT_EQ(DebugUtils::isCanSend, false);
}

// The times keep a second away from 30, because a worker's exception is handled a frame after it
// is logged and the exact limit would depend on the frame length.
INSTANTIATE_TEST_SUITE_P(Times, DebugUtilsGate,
                         ::testing::Values(GateCase{10.0f, 1}, GateCase{29.0f, 1}, GateCase{31.0f, 2}));

TEST_F(DebugUtilsHook, ReportOnTheMainThreadHasTheLogTypeTimeMessageStackAndSummary) {
  DebugUtils::Init(*boot);
  // Logged on the main thread, the exception is reported inside the call, so no Step is needed
  // before the check.
  engine::Debug::LogException(std::runtime_error("boom"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].text,
            std::string("[Exception]:") + kNowText + ":std::runtime_error: boom\nstd::runtime_error\nError\n");
}

TEST_F(DebugUtilsHook, PlayerSummaryListsTheRecord) {
  // The summary names the current scene, so one with a known name is loaded first.
  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("CastleScene");
  Step();
  game::UserData record;
  record.level = 12;
  record.LastFinishTaskStage = 3;
  record.LastFinishTaskID = 7;
  record.facebookId = "fb1";
  record.language = engine::SystemLanguage::English;
  record.moneySpend = 5;
  record.coin = 100;
  record.scrollNum = 9;
  record.FirstDownloadVersion = "1.060";
  record.lastVersion = "1.070";
  record.nowVersion = "1.072";
  engine::Application::SetDeviceModel("Pixel 7");
  // The source hands out a pointer to the local record, which must therefore outlive every report
  // made in this test.
  DebugUtils::SetPlayerRecordSource([&record] { return &record; });
  DebugUtils::Init(*boot);

  DebugUtils::ProcessExceptionReport("crash", "trace", LogType::Exception);

  ASSERT_EQ(reports.size(), 1u);
  // The whole text is compared, so the order and spelling of the labels count. The two task fields
  // are joined as "3 - 7", coin appears as Gold and scrollNum as Scroll.
  EXPECT_EQ(reports[0].text, std::string("[Exception]:") + kNowText +
                                 ":crash\ntrace\n"
                                 "level : 12\nPlot : 3 - 7\nFaceBookID : fb1\nDevice : Pixel 7\n"
                                 "Language : English\nSceneName : CastleScene\nMoneySpend : 5\n"
                                 "Gold : 100\nScroll : 9\nIsLogon : False\n"
                                 "FirstDownloadVersion : 1.060\nlastVersion : 1.070\nnowVersion : 1.072\n");
}

struct QuietCase {
  const char* name;
  bool commitBugs;
  engine::NetworkReachability reachability;
};

TEST_F(DebugUtilsHook, ReportsOffOrOfflineSendNothingAndLeaveTheGateOpen) {
  const QuietCase cases[] = {
      {"reports off", false, engine::NetworkReachability::ReachableViaLocalAreaNetwork},
      {"offline", true, engine::NetworkReachability::NotReachable},
  };
  for (const QuietCase& c : cases) {
    // Each case starts again from a reset facade, so the recording sender has to be installed anew
    // before Init.
    DebugUtils::Reset();
    DebugUtils::SetReportSender([this](const std::string& report) {
      reports.push_back({report, std::this_thread::get_id()});
    });
    reports.clear();
    game::TestConfig::isCommitBugToServer = c.commitBugs;
    engine::Application::SetInternetReachability(c.reachability);
    DebugUtils::Init(*boot);

    LogExceptionOnWorker("lost");
    Step(2);
    // The custom report takes another route than the hook, yet it must obey the same two
    // conditions.
    DebugUtils::ProcessExceptionReportCustom("custom");
    EXPECT_TRUE(reports.empty()) << c.name;
    // A report that was not sent must not use up the 30 s, or the next real one would be lost.
    EXPECT_TRUE(DebugUtils::isCanSend) << c.name;
  }
  // Back online, the gate was never closed: the next exception is reported at once.
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // Only the network had to be restored, since the last case already left isCommitBugToServer at
  // true.
  LogExceptionOnWorker("found");
  Step();
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DebugUtilsHook, MopubInAnyCaseDropsTheReportAndLeavesTheGateOpen) {
  DebugUtils::Init(*boot);
  // The word is matched in any letter case and anywhere in the message, even in the middle of
  // "com.mopub.sdk".
  for (const char* what : {"MoPub ad failed", "MOPUB", "com.mopub.sdk"}) {
    LogExceptionOnWorker(what);
  }
  Step();
  EXPECT_TRUE(reports.empty());
  // The filter has to come before the gate is closed. Otherwise "real crash", logged well within
  // 30 s, would be dropped too.
  EXPECT_TRUE(DebugUtils::isCanSend);
  LogExceptionOnWorker("real crash");
  Step();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].text.find("real crash"), std::string::npos);
}

TEST_F(DebugUtilsHook, ErrorLinesReachTheWindowButNeverMakeAReport) {
  // Must be on before Init, which creates the window only then.
  game::TestConfig::isShowBugWindow = true;
  DebugUtils::Init(*boot);
  DebugUtils::LogError(DebugType::NetWork, "upload failed");
  // This line waits for the next frame, while the main thread's line above is added at once. That
  // fixes the numbers 0 and 1.
  std::thread([] { engine::Debug::LogError("worker error"); }).join();
  Step();
  EXPECT_TRUE(reports.empty());
  const auto lines = game::DebugToScreen::Lines();
  ASSERT_EQ(lines.size(), 2u);
  // Only the beginning is compared, because a stack trace that the test cannot predict follows the
  // separator. The separator is a newline between two single quotes.
  EXPECT_EQ(lines[0].rfind(std::string(" i = 0 [Error]:") + kNowText + ":NetWork : upload failed'\n'", 0), 0u);
  EXPECT_EQ(lines[1].rfind(std::string(" i = 1 [Error]:") + kNowText + ":worker error'\n'", 0), 0u);
}

TEST_F(DebugUtilsHook, OtherLogTypesGoNowhere) {
  // With the window switched on, an empty list shows that the log type was filtered out and not
  // merely that nothing was listening.
  game::TestConfig::isShowBugWindow = true;
  DebugUtils::Init(*boot);
  engine::Debug::Log("plain");
  engine::Debug::LogWarning("careful");
  DebugUtils::ProcessExceptionReport("asserted", "s", LogType::Assert);
  Step();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(game::DebugToScreen::Lines().empty());
}

TEST_F(DebugUtilsHook, LogOnScreenLineForm) {
  game::TestConfig::isShowBugWindow = true;
  DebugUtils::LogOnScreen("", LogType::Error, "ignored");
  DebugUtils::LogOnScreen("broke", LogType::Exception, "at A.B ()");
  DebugUtils::LogOnScreen("no trace", LogType::Error, "");
  const auto lines = game::DebugToScreen::Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(" i = 0 [Exception]:") + kNowText + ":broke'\n'at A.B ()");
  const std::string prefix = std::string(" i = 1 [Error]:") + kNowText + ":no trace'\n'";
  ASSERT_EQ(lines[1].rfind(prefix, 0), 0u);
  EXPECT_GT(lines[1].size(), prefix.size()) << "the current stack stands in for the missing one";
}

TEST_F(DebugUtilsHook, CustomReportNeitherNeedsNorClosesTheGate) {
  DebugUtils::Init(*boot);
  // Two equal reports in a row both arrive, so the custom route does not wait 30 s between them.
  DebugUtils::ProcessExceptionReportCustom("Crash When Resume!");
  DebugUtils::ProcessExceptionReportCustom("Crash When Resume!");
  EXPECT_TRUE(DebugUtils::isCanSend);
  // Closed by hand to show that a custom report goes out even then.
  DebugUtils::isCanSend = false;
  DebugUtils::ProcessExceptionReportCustom("while closed");
  DebugUtils::ProcessExceptionReportCustom("mopub said no");
  // Three of the four calls arrive, because the mopub filter applies here too. The custom text has
  // no log type in front and no stack trace.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].text, std::string(kNowText) + ":Crash When Resume!\nError\n");
  EXPECT_EQ(reports[2].text, std::string(kNowText) + ":while closed\nError\n");
}

TEST_F(DebugUtilsHook, InitCreatesTheWindowOnlyWhenItIsSwitchedOn) {
  DebugUtils::Init(*boot);
  EXPECT_EQ(boot->GetComponent<game::DebugToScreen>(), nullptr);
  // Takes back the first Init, so that the second one runs in full with the switch now on.
  DebugUtils::Reset();
  game::TestConfig::isShowBugWindow = true;
  DebugUtils::Init(*boot);
  EXPECT_NE(boot->GetComponent<game::DebugToScreen>(), nullptr);
}

TEST_F(DebugUtilsHook, InitTwiceSubscribesOnce) {
  DebugUtils::Init(*boot);
  DebugUtils::Init(*boot);
  DebugUtils::isCanSend = true;
  game::TestConfig::isShowBugWindow = true;
  DebugUtils::LogError(DebugType::UI, "once");
  // A hook subscribed twice would post the same error twice and give two lines.
  EXPECT_EQ(game::DebugToScreen::Lines().size(), 1u);
}

TEST_F(DebugUtilsHook, LinesBeforeInitAreIgnored) {
  // Tried from a worker and from the main thread, since the two take different paths. The frames
  // that follow give a wrongly queued line the chance to appear.
  std::thread([] { DebugUtils::ProcessExceptionReport("early", "s", LogType::Exception); }).join();
  DebugUtils::ProcessExceptionReport("early", "s", LogType::Exception);
  Step(2);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DebugUtilsHook, WithoutAFrameLoopTheMissingGateIsLogged) {
  // Removed before Init, which needs the frame loop for the gate and must log its absence instead
  // of failing silently.
  engine::Object::DestroyImmediate(boot->GetComponent<game::UpdateManager>());
  DebugUtils::Init(*boot);
  EXPECT_TRUE(log.Contains("no UpdateManager"));
}

}  // namespace
