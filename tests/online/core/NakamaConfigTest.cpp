// The connection settings: the game's values, the address and key from the settings.
#include "online/core/NakamaConfig.h"

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "engine/system/Settings.h"
#include "support/EngineFixture.h"

namespace {

using game::NakamaConfig;

// Checks what NakamaConfig::GetDefault builds from the engine settings, and how that differs from
// a plainly constructed record. The settings are shared by the whole process, so the fixture
// resets them before and after each test, and overrides made with SetFlag do not carry over.
class NakamaConfigTest : public testing_support::EngineFixture {
 protected:
  NakamaConfigTest() {
    // The shipped settings defaults.
    engine::Resources::SetRoot(std::string(GM_SOURCE_DIR) + "/resources");
    engine::Settings::Reset();
  }
  ~NakamaConfigTest() override { engine::Settings::Reset(); }
};

TEST_F(NakamaConfigTest, TwoDefaultsAreDistinctEqualRecords) {
  NakamaConfig a = NakamaConfig::GetDefault();
  NakamaConfig b = NakamaConfig::GetDefault();
  EXPECT_EQ(a, b);
  // Changing one copy must not show in the other: GetDefault hands out separate records, not a
  // shared one.
  a.debugLogging = true;
  a.host = "elsewhere";
  EXPECT_FALSE(b.debugLogging);
  EXPECT_NE(b.host, "elsewhere");
}

TEST_F(NakamaConfigTest, DefaultsAreTheGamesValues) {
  const NakamaConfig config = NakamaConfig::GetDefault();
  // The local game server's own defaults, so a player running it needs no settings.
  EXPECT_EQ(config.scheme, "http");
  EXPECT_EQ(config.port, 7350);
  EXPECT_EQ(config.serverKey, "defaultkey");
  EXPECT_TRUE(config.autoSyncEnabled);
  EXPECT_EQ(config.maxRetryAttempts, 3);
  EXPECT_FLOAT_EQ(config.retryDelaySeconds, 2.0f);
  EXPECT_FALSE(config.debugLogging);
  EXPECT_EQ(config.ClientVersion, "1.072");

  // A plain construction bypasses GetDefault, so its key and client version differ: 1.0.0 here
  // against 1.072 above. Code that needs the game's values has to call GetDefault.
  const NakamaConfig constructed;
  EXPECT_EQ(constructed.scheme, "http");
  EXPECT_EQ(constructed.host, "127.0.0.1");
  EXPECT_EQ(constructed.serverKey, "plainvalve");
  EXPECT_EQ(constructed.ClientVersion, "1.0.0");
}

TEST_F(NakamaConfigTest, AddressAndKeyComeFromTheSettings) {
  // Overrides are set before GetDefault is called, because the record is filled at that moment.
  engine::Settings::SetFlag("nakama.host", "game.example");
  engine::Settings::SetFlag("nakama.serverKey", "local-key");
  engine::Settings::SetFlag("nakama.scheme", "http");
  engine::Settings::SetFlag("nakama.port", "7450");
  const NakamaConfig config = NakamaConfig::GetDefault();
  EXPECT_EQ(config.host, "game.example");
  EXPECT_EQ(config.serverKey, "local-key");
  EXPECT_EQ(config.scheme, "http");
  EXPECT_EQ(config.port, 7450);

  // Text that is no number falls back to 7350 instead of keeping the 7450 set before or failing.
  engine::Settings::SetFlag("nakama.port", "not a port");
  EXPECT_EQ(NakamaConfig::GetDefault().port, 7350);
}

}  // namespace
