// The tagged logger: the line it hands on (cut, then filled), its set-up object, and that a
// log call never fails its caller.
#include "core/log/LogManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/log/LogManagerDestroyer.h"
#include "core/log/LogTags.h"
#include "engine/system/Application.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

using game::LogManager;
using game::LogTags;

// These tests pin down the text the logger makes of a message and the life of the object it sets
// up on first use. LogManager is called through static functions, so its state outlives a test;
// the fixture resets it before and after. LineFor returns the line, which lets the cutting and
// filling be checked without any output. The last three tests find the carrier object by its name
// to see when it is created, kept across scenes, destroyed or never made.
class LogManagerTest : public testing_support::EngineFixture {
 protected:
  LogManagerTest() { LogManager::Reset(); }
  ~LogManagerTest() override { LogManager::Reset(); }
};

struct LineCase {
  std::string message;
  // No value means the message is not a template and its braces stay. An empty list still goes
  // through filling, which is why "{{escaped}}" loses one pair of braces.
  std::optional<LogManager::Arguments> arguments;
  std::string line;
};

TEST_F(LogManagerTest, LineIsTheMessageWithItsArgumentsOrTheRawMessage) {
  const std::string io(LogTags::IO);
  // A line is filled whole or not at all: with one argument for {0} and {1}, even {0} stays as
  // written.
  const LineCase cases[] = {
      {io + " User data file path: /d/GameData.dat", std::nullopt, "[ I/O ] User data file path: /d/GameData.dat"},
      {"DataStorage saved {0} members in {1} ms", LogManager::Arguments{"3", "12"}, "DataStorage saved 3 members in 12 ms"},
      {"kept {0} as is", std::nullopt, "kept {0} as is"},
      {"unfilled {0} and {1}", LogManager::Arguments{"a"}, "unfilled {0} and {1}"},
      {"folder {odd}", LogManager::Arguments{}, "folder {odd}"},
      {"lone } brace", LogManager::Arguments{"x"}, "lone } brace"},
      {"{{escaped}}", LogManager::Arguments{}, "{escaped}"},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(LogManager::LineFor(c.message, c.arguments), c.line) << c.message;
  }
}

TEST_F(LogManagerTest, LongMessagesAreCutTo5000CharactersBeforeTheArgumentsGoIn) {
  // The placeholder opens the message, so the cut keeps it; the argument makes the line longer.
  const std::string leading = "{0}" + std::string(4997, 'x') + std::string(1000, 'y');
  const std::string filled = LogManager::LineFor(leading, LogManager::Arguments{"0123456789"});
  // The cut keeps "{0}" and 4997 letters, 5000 in all; swapping 3 characters for 10 gives 5007.
  // The limit applies to the message, not to the finished line.
  EXPECT_EQ(filled.size(), 5007u);
  EXPECT_TRUE(filled == "0123456789" + std::string(4997, 'x'));

  // The cut splits a trailing placeholder: nothing to fill, the cut message stays.
  const std::string trailing = std::string(4999, 'x') + "{0}" + std::string(998, 'z');
  // 4999 letters leave room for the opening brace alone, which cannot be filled.
  EXPECT_TRUE(LogManager::LineFor(trailing, LogManager::Arguments{"v"}) == std::string(4999, 'x') + "{");

  EXPECT_TRUE(LogManager::LineFor(std::string(6000, 'a'), std::nullopt) == std::string(5000, 'a'));
  // A message exactly at the limit loses nothing.
  EXPECT_EQ(LogManager::LineFor(std::string(5000, 'a'), std::nullopt).size(), 5000u);
}

TEST_F(LogManagerTest, TheCutCountsUtf16UnitsAndKeepsCharactersWhole) {
  std::string persian;
  for (int i = 0; i < 6000; ++i) persian += "س";  // one unit, two bytes
  // 5000 characters of two bytes each are 10000 bytes, the unit substr counts in.
  EXPECT_TRUE(LogManager::LineFor(persian, std::nullopt) == persian.substr(0, 10000));

  // An emoji takes two units; one that would straddle the limit is left out whole.
  const std::string straddling = std::string(4999, 'a') + "😀" + "tail";
  // 4999 + 2 units would be 5001, so the emoji goes; in the next case 4998 + 2 is exactly 5000 and
  // it stays.
  EXPECT_TRUE(LogManager::LineFor(straddling, std::nullopt) == std::string(4999, 'a'));
  const std::string fitting = std::string(4998, 'a') + "😀" + "tail";
  EXPECT_TRUE(LogManager::LineFor(fitting, std::nullopt) == std::string(4998, 'a') + "😀");
}

TEST_F(LogManagerTest, LogCallsNeverThrowWhateverTheirPlaceholders) {
  EXPECT_NO_THROW(LogManager::Debug(LogTags::IO, "User data file path: C:/{weird}/path"));
  EXPECT_NO_THROW(LogManager::Error(LogTags::CRITICAL, "{0} {1} {2}", 1));
  EXPECT_NO_THROW(LogManager::Warning("DataStorage", "}{", std::string("x"), 2.5));
  EXPECT_NO_THROW(LogManager::Log("{", LogManager::Arguments{}));
  EXPECT_EQ(log.Count(), 0u) << "the logger's lines are debug lines, which are not written";
}

TEST_F(LogManagerTest, FirstCallSetsUpOneKeptCarrierObject) {
  // Nothing is left from earlier tests, so the carrier found below comes from these calls.
  EXPECT_EQ(engine::GameObject::Find("[ LOG MANAGER ]"), nullptr);
  LogManager::Debug(LogTags::IO, "first");
  LogManager::Debug(LogTags::IO, "second");
  LogManager::EnableNativeLogs();
  LogManager::SetAutoSaveInterval(1000);
  engine::GameObject* carrier = engine::GameObject::Find("[ LOG MANAGER ]");
  ASSERT_NE(carrier, nullptr);
  EXPECT_NE(carrier->GetComponent<game::LogManagerDestroyer>(), nullptr);
  EXPECT_TRUE(LogManager::HasInstance());

  engine::SceneManager::RegisterScene("CastleScene", [](engine::Scene&) {});
  engine::SceneManager::LoadScene("CastleScene");
  Step(2);
  // Comparing with the earlier pointer asks for the same object, not just one of the same name.
  EXPECT_EQ(engine::GameObject::Find("[ LOG MANAGER ]"), carrier);
}

TEST_F(LogManagerTest, QuitDestroysTheCarrier) {
  LogManager::Init();
  // Without this check the search after quitting could pass because no carrier was ever made.
  ASSERT_NE(engine::GameObject::Find("[ LOG MANAGER ]"), nullptr);
  engine::Application::Quit();
  Step(2);
  EXPECT_EQ(engine::GameObject::Find("[ LOG MANAGER ]"), nullptr);
}

TEST_F(LogManagerTest, DisabledLoggerSetsNothingUp) {
  // Must come before the first log call, since that call would set the carrier up.
  LogManager::SetEnabled(false);
  LogManager::Debug(LogTags::IO, "ignored");
  LogManager::Init();
  EXPECT_FALSE(LogManager::HasInstance());
  EXPECT_EQ(engine::GameObject::Find("[ LOG MANAGER ]"), nullptr);
}

}  // namespace
