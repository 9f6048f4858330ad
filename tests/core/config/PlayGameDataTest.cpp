// The match-3 tuning: the weight and combo tables and the shipped tuning asset.
#include "core/config/PlayGameData.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/system/Resources.h"
#include "support/LogCapture.h"
#include "support/ScopedTempDir.h"

namespace {

using game::Combo;
using game::DemoConfig;
using game::ElementType;

// The list holds 21 of the table's 40 entries. A changed weight is noticed only for a listed code,
// while an added or removed entry shows up in the size check.
TEST(PlayGameData, WeighsThePiecesAsTheTableSays) {
  const game::PlayGameData data;
  const std::pair<int, int> weights[] = {{1, 1},      {7, 1},      {22, -151},  {23, 1},     {41, 24},
                                         {43, 26},    {13, 0},     {12, 0},     {21, 18},    {31, 7},
                                         {35, 11},    {71, 12},    {74, 15},    {51, 22},    {52, 21},
                                         {61, 19},    {62, 20},    {10000, 13}, {13000, 16}, {20000, 13},
                                         {24000, 17}};
  for (const auto& [code, weight] : weights) EXPECT_EQ(data.WeightDic.at(code), weight) << code;
  EXPECT_FALSE(data.WeightDic.contains(99));
  EXPECT_EQ(data.WeightDic.size(), 40u);
}

TEST(PlayGameData, ComboLevelsAddOneBombEach) {
  const game::PlayGameData data;
  EXPECT_TRUE(data.ComboReward.at(0).empty());
  // Vector equality compares order as well, so the bombs must stand in the table in just this
  // sequence.
  EXPECT_EQ(data.ComboReward.at(4),
            (std::vector<Combo>{{ElementType::AreaBomb, 1}, {ElementType::HorizontalBomb, 1},
                                {ElementType::FlyBomb, 1}, {ElementType::ColorBomb, 1}}));
  for (int level = 1; level <= 4; ++level) EXPECT_EQ(data.ComboReward.at(level).size(), std::size_t(level));
}

TEST(PlayGameData, TheShippedTuningLoads) {
  testing_support::LogCapture log;
  const auto config = DemoConfig::Load();
  ASSERT_TRUE(config.has_value());
  EXPECT_GT(config->DropSpeed, 0);
  EXPECT_GT(config->BankSaleMultiple, 0);
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  // Constructing PlayGameData loads the tuning by itself, so its gameConfig must equal a config
  // loaded separately.
  EXPECT_EQ(game::PlayGameData().gameConfig, *config);
}

class TuningAsset : public testing::Test {
 protected:
  TuningAsset() { engine::Resources::SetRoot(dir.path()); }
  // Members are destroyed after this body, so Resources lets go of the path while the directory
  // still exists.
  ~TuningAsset() override { engine::Resources::SetRoot({}); }

  void Write(const std::string& text) {
    std::filesystem::create_directories(dir.path() / "Config/GameConfig");
    std::ofstream(dir.path() / "Config/GameConfig/DemoConfig.json") << text;
  }
  // Reads straight from the source tree, because the Resources root now points at the temporary
  // directory.
  static std::string Shipped() {
    std::ifstream in(std::filesystem::path(GM_SOURCE_DIR) / "resources/Config/GameConfig/DemoConfig.json");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  testing_support::ScopedTempDir dir;
  testing_support::LogCapture log;
};

TEST_F(TuningAsset, AFaultyTableIsRefusedWithAnError) {
  std::string missingMember = Shipped();
  // The 17 is the exact length of the text searched for. If the asset's spacing or value changes,
  // find returns npos and replace throws std::out_of_range, so an edit to DropSpeed or AreaBombNum
  // in the asset has to be repeated here.
  missingMember.replace(missingMember.find("\"DropSpeed\": 8.0,"), 17, "");
  std::string wrongKind = Shipped();
  wrongKind.replace(wrongKind.find("\"AreaBombNum\": 5"), 16, "\"AreaBombNum\": \"one\"");
  // In order: a member left out, a string where a number belongs, an empty row list, a wrong
  // top-level key, and text that is no JSON.
  const std::string cases[] = {missingMember, wrongKind, "{\"data\": []}", "{\"rows\": []}", "not json"};
  for (const std::string& text : cases) {
    Write(text);
    // Errors of the previous case would otherwise satisfy the count below.
    log.Clear();
    EXPECT_EQ(DemoConfig::Load(), std::nullopt) << text.substr(0, 40);
    EXPECT_GE(log.Count(engine::LogType::Error), 1u);
  }
}

TEST_F(TuningAsset, AMissingTableLeavesTheTuningAtZero) {
  // Nothing was written to the temporary root, so the load inside the constructor finds no file.
  // Construction still succeeds with a value-initialised config.
  const game::PlayGameData data;
  EXPECT_EQ(data.gameConfig, DemoConfig{});
  EXPECT_TRUE(log.Contains("Config/GameConfig/DemoConfig"));
}

}  // namespace
