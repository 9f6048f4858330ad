// The local analytics back-end: events kept in memory and appended to the data folder's log.
#include "analytics/Recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "support/ScopedDataDir.h"

namespace {

using analytics::Event;
using analytics::EventKind;
using analytics::Recorder;
using analytics::Severity;

// An absent log reads as no lines, while a line that is not valid JSON throws and fails the
// calling test.
std::vector<nlohmann::json> FileLines() {
  std::vector<nlohmann::json> lines;
  std::ifstream file(Recorder::LogFile());
  for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Leaves the kind at its default, which the log is expected to write as "design".
Event Design(std::string name) {
  Event event;
  event.name = std::move(name);
  return event;
}

TEST(AnalyticsRecorder, KeepsEventsInOrderAndAppendsOneJsonLineEach) {
  testing_support::ScopedDataDir data;
  Recorder recorder;
  Event shop = Design("shop_open_failed");
  shop.attributes = {{"reason", "offline"}};
  Event level = Design("startLevel");
  // 12 is exact as a float, so it still equals 12.0 after passing through the JSON text.
  level.value = 12.0f;
  Event failure;
  failure.kind = EventKind::Error;
  failure.name = "err_failed_load_user_data";
  failure.severity = Severity::Critical;
  failure.attributes = {{"error", "bad file"}};
  recorder.Send(shop);
  recorder.Send(level);
  recorder.Send(failure);

  EXPECT_EQ(recorder.Events(), (std::vector<Event>{shop, level, failure}));
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["kind"], "design");
  EXPECT_EQ(lines[0]["name"], "shop_open_failed");
  EXPECT_EQ(lines[0]["attributes"]["reason"], "offline");
  // Unset parts are left out of the line and not written as null or empty: no value here, no
  // attributes on the next event.
  EXPECT_FALSE(lines[0].contains("value"));
  EXPECT_EQ(lines[1]["value"], 12.0);
  EXPECT_FALSE(lines[1].contains("attributes"));
  EXPECT_EQ(lines[2]["kind"], "error");
  EXPECT_EQ(lines[2]["severity"], "critical");
  EXPECT_TRUE(lines[2]["time"].is_number_integer());
}

TEST(AnalyticsRecorder, ClearForgetsTheEventsButNotTheFile) {
  testing_support::ScopedDataDir data;
  Recorder recorder;
  recorder.Send(Design("GameLoaded"));
  recorder.Clear();
  EXPECT_TRUE(recorder.Events().empty());
  recorder.Send(Design("OnClickPlayButton"));
  EXPECT_EQ(recorder.Events().size(), 1u);
  // One line from before Clear and one from after it: clearing neither truncates the log nor stops
  // later appends.
  EXPECT_EQ(FileLines().size(), 2u);
}

TEST(AnalyticsRecorder, BadTextIsWrittenReplacedNotThrown) {
  testing_support::ScopedDataDir data;
  Recorder recorder;
  // The byte 0xff can never occur in UTF-8, and 0xc3 opens a two-byte character that never ends.
  // The JSON library throws on such text by default, so the recorder has to replace it in names
  // and in attributes alike.
  Event odd = Design("bad\xff name");
  odd.attributes = {{"k", "\xc3"}};
  EXPECT_NO_THROW(recorder.Send(odd));
  ASSERT_EQ(FileLines().size(), 1u);
  EXPECT_EQ(recorder.Events().size(), 1u);
}

TEST(AnalyticsRecorder, AnUnwritableLogIsReportedOnceAndTheEventsAreStillKept) {
  testing_support::ScopedDataDir data;
  // Opening a folder for appending fails, which makes the log unwritable without touching
  // permissions.
  std::filesystem::create_directories(Recorder::LogFile());  // a folder where the file should be
  testing_support::LogCapture log;
  Recorder recorder;
  recorder.Send(Design("a"));
  recorder.Send(Design("b"));
  EXPECT_EQ(recorder.Events().size(), 2u);
  // Two events failed to reach the file but gave one message, so a lasting failure does not flood
  // the log.
  EXPECT_EQ(log.CountContaining("Analytics: cannot append"), 1u);

  // The folder is empty and can be removed, so the next append works. That success arms the report
  // again; "a" and "b" are not written late, hence one line.
  std::filesystem::remove(Recorder::LogFile());
  recorder.Send(Design("c"));
  EXPECT_EQ(FileLines().size(), 1u);
  std::filesystem::remove(Recorder::LogFile());
  std::filesystem::create_directories(Recorder::LogFile());
  recorder.Send(Design("d"));
  // The count runs over the whole test: one message for the first blockage and one for the second.
  EXPECT_EQ(log.CountContaining("Analytics: cannot append"), 2u);
}

// Names come back in file order, oldest first, which lets the two logs be joined into one
// sequence.
std::vector<std::string> NamesIn(const std::filesystem::path& path) {
  std::vector<std::string> names;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) names.push_back(nlohmann::json::parse(line)["name"]);
  return names;
}

TEST(AnalyticsRecorder, TheLogRotatesAtItsSizeAndKeepsTheNewestLines) {
  testing_support::ScopedDataDir data;
  // Each line here is about 50 bytes: three fit under 160, the fourth rotates.
  constexpr std::uintmax_t kLimit = 160;
  Recorder recorder(kLimit);
  std::vector<std::string> sent;
  for (int i = 0; i < 20; ++i) {
    sent.push_back("event_" + std::to_string(i));
    recorder.Send(Design(sent.back()));
    // Checked after each send, so the rotation must come before the append that would pass the
    // limit. With 50-byte lines the fourth would bring 150 up to 200.
    ASSERT_LE(std::filesystem::file_size(Recorder::LogFile()), kLimit) << i;
  }
  ASSERT_TRUE(std::filesystem::exists(Recorder::RotatedLogFile()));
  EXPECT_LE(std::filesystem::file_size(Recorder::RotatedLogFile()), kLimit);
  // The older file then the current one hold the newest events, in order and without a gap.
  std::vector<std::string> kept = NamesIn(Recorder::RotatedLogFile());
  const std::vector<std::string> current = NamesIn(Recorder::LogFile());
  // The rotated file comes first because its lines are older. With three lines to a file, 20
  // events would leave event_15 to event_17 there and the last two in the current log.
  kept.insert(kept.end(), current.begin(), current.end());
  ASSERT_GE(kept.size(), 3u);
  EXPECT_LT(kept.size(), sent.size()) << "the oldest lines are gone";
  // Compares from the back, so the last kept name must be event_19, the one before it event_18,
  // and so on. It relies on kept being no longer than sent.
  EXPECT_TRUE(std::equal(kept.rbegin(), kept.rend(), sent.rbegin())) << "the newest lines, in order";
  // Only the two files: the rotation replaces the older one rather than piling up copies.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Recorder::LogFile().parent_path())) {
    // Matches by prefix, since the rotated file's name also begins with the log's name; a further
    // copy named that way would raise the count.
    files += entry.path().filename().string().starts_with(Recorder::kLogFileName) ? 1 : 0;
  }
  EXPECT_EQ(files, 2);
}

TEST(AnalyticsRecorder, MemoryKeepsTheNewestEvents) {
  testing_support::ScopedDataDir data;
  // The second argument caps the events in memory at three; the default file limit leaves room for
  // all five lines.
  Recorder recorder(Recorder::kMaxLogBytes, 3);
  for (const char* name : {"a", "b", "c", "d", "e"}) recorder.Send(Design(name));
  EXPECT_EQ(recorder.Events(), (std::vector<Event>{Design("c"), Design("d"), Design("e")}));
  EXPECT_EQ(FileLines().size(), 5u) << "the file keeps what memory forgets";
}

TEST(AnalyticsRecorder, InitialisingIsNotedAndLoggedAndAClearedRecorderStartsAgain) {
  testing_support::ScopedDataDir data;
  Recorder recorder;
  EXPECT_FALSE(recorder.IsInitialized());
  recorder.Initialize();
  // A second call is not ignored: it raises the count and writes its own line.
  recorder.Initialize();
  EXPECT_TRUE(recorder.IsInitialized());
  EXPECT_EQ(recorder.InitializeCount(), 2);
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["kind"], "initialize");
  recorder.Clear();
  // Clear resets the initialised state along with the events, so a test can start over with the
  // same recorder.
  EXPECT_FALSE(recorder.IsInitialized());
}

}  // namespace
