// The shop and sale tables: order, lookups, goods texts, and what a broken table does.
#include "store/ShopConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EngineFixture.h"

namespace {

using game::ShopConfig;
using game::ShopConfigData;
using game::ShopGoods;

class ShopConfigTest : public testing_support::EngineFixture {
 protected:
  // The tables are static and would otherwise still be loaded in the next test.
  ~ShopConfigTest() override { ShopConfig::Clear(); }
};

std::vector<int> Ids(const std::vector<ShopConfigData>& rows) {
  std::vector<int> out;
  for (const auto& r : rows) out.push_back(r.ID);
  return out;
}

// A valid one-row sale table for tests about the shop, so that the sale side adds no errors of its
// own to the log.
constexpr const char* kSale = R"({"data":[{"ID":1,"Name":"a","Goods":"1,1","CostMoney":"1"}]})";

TEST_F(ShopConfigTest, ShopRowsAreSortedByRichMoneyWithEqualKeysInFileOrder) {
  ShopConfig::LoadFromText(R"({"data":[
      {"ID":1,"RichMoney":30},{"ID":2,"RichMoney":10},{"ID":3,"RichMoney":20},{"ID":4,"RichMoney":10}]})",
                           kSale);
  // The keys 10, 10, 20 and 30 belong to IDs 2, 4, 3 and 1. ID 2 stands before 4 because it does
  // so in the file, which takes a stable sort.
  EXPECT_EQ(Ids(ShopConfig::ShopConfigList), (std::vector<int>{2, 4, 3, 1}));
  std::vector<int> keys;
  for (const auto& r : ShopConfig::ShopConfigList) keys.push_back(r.RichMoney);
  EXPECT_EQ(keys, (std::vector<int>{10, 10, 20, 30}));
}

TEST_F(ShopConfigTest, SaleRowsKeepTheirFileOrder) {
  ShopConfig::LoadFromText(R"({"data":[{"ID":1}]})",
                           R"({"data":[{"ID":2,"RichMoney":5},{"ID":1,"RichMoney":9},{"ID":3,"RichMoney":1}]})");
  // RichMoney would give 3, 2, 1 here; the sale list ignores it.
  EXPECT_EQ(Ids(ShopConfig::SaleConfigList), (std::vector<int>{2, 1, 3}));
}

TEST_F(ShopConfigTest, TwoRowsWithOneIdFindTheLaterInSortedOrderAndTheRepeatIsLogged) {
  ShopConfig::LoadFromText(R"({"data":[
      {"ID":1,"Name":"late","RichMoney":50},{"ID":1,"Name":"early","RichMoney":10}]})",
                           kSale);
  // Sorting puts "early" (10) before "late" (50), and the later row takes the ID. In file order
  // the answer would have been "early".
  EXPECT_EQ(ShopConfig::GetshopData(1).Name, "late");
  EXPECT_TRUE(log.Contains("ID 1 is used 2 times"));
  // Two rows are expected to use IDs 1 and 2, so a repeated ID also leaves one unused.
  EXPECT_TRUE(log.Contains("no row has ID 2"));
}

TEST_F(ShopConfigTest, AnIdNoRowHasGivesABlankRow) {
  ShopConfig::LoadFromText(R"({"data":[{"ID":1,"Name":"x","Goods":"1,1","CostMoney":"2"}]})", kSale);
  const ShopConfigData blank = ShopConfig::GetSaleData(0);
  // A miss returns a default row and does not throw, so a caller that must tell a miss from a row
  // asks HasShopRow.
  EXPECT_EQ(blank, ShopConfigData{});
  EXPECT_TRUE(blank.Goods.empty());
  EXPECT_TRUE(blank.CostMoney.empty());
  EXPECT_EQ(ShopConfig::GetshopData(7), ShopConfigData{});
  EXPECT_FALSE(ShopConfig::HasShopRow(7));
  EXPECT_TRUE(ShopConfig::HasShopRow(1));
}

TEST_F(ShopConfigTest, AGapInTheIdsIsLogged) {
  ShopConfig::LoadFromText(R"({"data":[{"ID":1},{"ID":3}]})", kSale);
  EXPECT_TRUE(log.Contains("no row has ID 2"));
  EXPECT_TRUE(log.Contains("ID 3 is outside 1..2"));
  // The count is the number of rows, not the highest ID.
  EXPECT_EQ(ShopConfig::GetShopItemCount(), 2);
}

TEST_F(ShopConfigTest, GoodsTextsGiveTheirEntriesInOrder) {
  struct Case {
    const char* text;
    std::vector<ShopGoods> goods;
  };
  // Entries are split at semicolons, and empty ones are skipped. In the last text "x,2" has no
  // numeric id, "4" has no count and "6,y" has no numeric count, so only {3,1} and {2,3} remain.
  const Case cases[] = {
      {"1,2;;5,1", {{1, 2}, {5, 1}}},
      {"", {}},
      {"7,60;", {{7, 60}}},
      {";3,1;x,2;4;6,y;2,3", {{3, 1}, {2, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShopConfig::ParseGoods(c.text), c.goods) << c.text;
}

TEST_F(ShopConfigTest, AMissingOrBrokenTableIsOneErrorLineAndAnEmptyList) {
  struct Case {
    const char* shop;
    const char* why;
  };
  const Case cases[] = {{"", "missing"}, {"{not json", "not JSON"}, {R"({"rows":[]})", "no data list"}};
  for (const Case& c : cases) {
    // Good rows are loaded first, so the empty list below shows that a broken table also drops the
    // old rows.
    ShopConfig::LoadFromText(R"({"data":[{"ID":1},{"ID":2}]})", kSale);
    // Leaves only the broken load's lines to be counted.
    log.Clear();
    ShopConfig::LoadFromText(c.shop, kSale);
    EXPECT_TRUE(ShopConfig::ShopConfigList.empty()) << c.why;
    EXPECT_EQ(log.Count(engine::LogType::Error), 1u) << c.why;
    // The sale table is read on its own and survives a broken shop table.
    EXPECT_EQ(ShopConfig::GetSaleItemCount(), 1) << c.why;
  }
}

TEST_F(ShopConfigTest, TheShippedTablesNumberTheirRowsWithoutGaps) {
  ShopConfig::Load();
  EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
  ASSERT_GT(ShopConfig::GetShopItemCount(), 0);
  // The sale dialog picks positions up to 16.
  EXPECT_GE(ShopConfig::GetSaleItemCount(), 17);
  // As many IDs as there are rows, each of them found, also means that no ID is used twice.
  for (int id = 1; id <= ShopConfig::GetShopItemCount(); ++id) EXPECT_TRUE(ShopConfig::HasShopRow(id)) << id;
  for (int id = 1; id <= ShopConfig::GetSaleItemCount(); ++id) EXPECT_TRUE(ShopConfig::HasSaleRow(id)) << id;
}

}  // namespace
