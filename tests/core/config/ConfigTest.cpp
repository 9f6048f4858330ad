// The game-data document and the product list: their defaults, a server copy laid over them,
// the look-up maps, and the encrypted cache's classes.
#include "core/config/Config.h"

#include <gtest/gtest.h>

#include "core/record/GameDataSchema.h"
#include "core/record/ProductInventory.h"
#include "core/record/SaveFileSchema.h"
#include "online/core/JsonRecord.h"
#include "savefile/NrbfReader.h"
#include "savefile/NrbfWriter.h"
#include "savefile/StoreError.h"

namespace {

using game::Config;
using game::JsonRecord;

// Fields the text doesn't mention keep their defaults. A failed read is recorded without ending
// the test, and the default Config is returned so that callers never dereference an empty result.
// A value of the wrong type throws instead, which is why the test for that calls Read itself.
Config LaidOver(const char* serverDocument) {
  auto config = JsonRecord::Read<Config>(serverDocument);
  EXPECT_TRUE(config);
  return config ? *config : Config{};
}

TEST(Config, DefaultsAreTheShippedDocument) {
  const Config c;
  // The map keeps the order of insertion, which the first and last keys check: sorted as text,
  // sale_17 would come before sale_2 and could not be last. The size is asserted first because
  // end() - 1 needs a map that isn't empty.
  ASSERT_EQ(c.SaleOfferMap.size(), 17u);
  EXPECT_EQ(c.SaleOfferMap.begin()->first, "com.qemra.gildmere.sale_1");
  EXPECT_EQ(c.SaleOfferMap.at("com.qemra.gildmere.sale_2"), 530000);
  EXPECT_EQ(c.SaleOfferMap.at("com.qemra.gildmere.sale_17"), 650000);
  EXPECT_EQ((c.SaleOfferMap.end() - 1)->first, "com.qemra.gildmere.sale_17");
  // The sections are optional, so they are asserted before being dereferenced below.
  ASSERT_TRUE(c.ChatBot && c.Event && c.GlobalChat && c.Tournament && c.GameAssets && c.FriendShip &&
              c.LuckyDraw && c.QemraSSO && c.Announcement);
  EXPECT_FALSE(c.ChatBot->is_active);
  EXPECT_EQ(c.ChatBot->temlplate_messages.size(), 7u);
  // The text holds a backslash followed by the letter n, two characters, and no real line break.
  // Whoever shows it gets the escape as it stands.
  EXPECT_NE(c.ChatBot->welcome_message.find("\\n"), std::string::npos);
  EXPECT_EQ(c.ChatBot->welcome_message.find('\n'), std::string::npos);
  EXPECT_EQ(c.Tournament->min_enter_level, 15);
  EXPECT_EQ(c.FriendShip->RequestPrice, 250);
  // The rules are three lines, parted by two single line breaks with no blank line between them.
  EXPECT_EQ(c.GlobalChat->Rules.find("\n\n"), std::string::npos);
  EXPECT_EQ(std::count(c.GlobalChat->Rules.begin(), c.GlobalChat->Rules.end(), '\n'), 2);
  ASSERT_EQ(c.GameAssets->Avatars.size(), 16u);
  EXPECT_EQ(c.GameAssets->Avatars[4].CoinPrice, 0);
  EXPECT_EQ(c.GameAssets->Avatars[5].CoinPrice, 100);
  EXPECT_EQ(c.GameAssets->Avatars[12].CoinPrice, 50);
  EXPECT_EQ(c.GameAssets->Avatars[15].CoinPrice, 12000);
  ASSERT_EQ(c.GameAssets->Frames.size(), 4u);
  EXPECT_EQ(c.GameAssets->Frames[0].CoinPrice, 0);
  EXPECT_EQ(c.GameAssets->Frames[3].CoinPrice, 200);
  EXPECT_FALSE(c.Tournament->metadata);
}

TEST(Config, OnlyTheCompanionSwitchLeavesEveryOtherDefault) {
  // Comparing the whole Config, rather than just the switch, also catches any other default that
  // the partial document disturbed.
  Config expected;
  expected.ChatBot->is_active = true;
  EXPECT_EQ(LaidOver(R"({"ChatBot": {"is_active": true}})"), expected);
  // A member in another case still fills its field.
  EXPECT_EQ(LaidOver(R"({"chatbot": {"is_active": true}})"), expected);
}

TEST(Config, ServerAvatarsFollowTheDefaultsAndWinInTheMap) {
  const Config c = LaidOver(R"({"GameAssets": {"Avatars": [{"id": "5", "coin_price": 300}]}})");
  // Lists are appended to, not merged by id: 16 defaults and one server entry make 17, and id "5"
  // is now there twice.
  ASSERT_EQ(c.GameAssets->Avatars.size(), 17u);
  EXPECT_EQ(c.GameAssets->Frames.size(), 4u);
  const auto avatars = c.GameAssets->GetAvatarMap();
  // The map folds the two entries with id "5" into one, so 17 entries give 16 keys. The later one,
  // from the server, wins with 300, and "6" keeps its default of 100.
  EXPECT_EQ(avatars.size(), 16u);
  EXPECT_EQ(avatars.at("5").CoinPrice, 300);
  EXPECT_EQ(avatars.at("6").CoinPrice, 100);
}

TEST(Config, ASalePriceChangesOnlyItsKeyAndKeepsTheOrder) {
  const Config c = LaidOver(R"({"SaleOfferMap": {"com.qemra.gildmere.sale_1": 99000, "extra": 5}})");
  // The map is merged by key, unlike the avatar list: sale_1 exists and is changed in place,
  // "extra" is new and goes to the end, so 17 becomes 18.
  ASSERT_EQ(c.SaleOfferMap.size(), 18u);
  const Config defaults;
  std::size_t i = 0;
  // Walking the defaults by position checks order and price together: each default key must still
  // be at its old index, and only sale_1 may have a new price.
  for (const auto& [key, price] : defaults.SaleOfferMap) {
    EXPECT_EQ((c.SaleOfferMap.begin() + static_cast<long>(i))->first, key);
    EXPECT_EQ(c.SaleOfferMap.at(key), key == "com.qemra.gildmere.sale_1" ? 99000 : price);
    ++i;
  }
  EXPECT_EQ((c.SaleOfferMap.end() - 1)->first, "extra");
}

TEST(Config, PromptsAreReplacedWhole) {
  const Config c = LaidOver(R"({"ChatBot": {"temlplate_messages": ["x"]}})");
  // The prompt list is replaced, not appended to as the avatars are: the seven defaults give way
  // to one. The welcome message beside it wasn't in the document and stays.
  EXPECT_EQ(c.ChatBot->temlplate_messages, std::vector<std::string>{"x"});
  EXPECT_FALSE(c.ChatBot->welcome_message.empty());
}

// An explicit null differs from a missing member. It clears the section, and for the sale map it
// drops the 17 defaults, while ChatBot, which isn't mentioned, keeps its own.
TEST(Config, NullSectionsAreAbsent) {
  const Config c = LaidOver(R"({"Event": null, "GameAssets": null, "SaleOfferMap": null})");
  EXPECT_FALSE(c.Event);
  EXPECT_FALSE(c.GameAssets);
  EXPECT_TRUE(c.SaleOfferMap.empty());
  EXPECT_TRUE(c.ChatBot);
}

TEST(Config, AWrongTypeIsRefusedNamingTheField) {
  try {
    JsonRecord::Read<Config>(R"({"Tournament": {"min_enter_level": "many"}})");
    // Reached only if Read returns without throwing, so accepting the wrong type fails the test.
    FAIL() << "read";
  } catch (const game::JsonRecordError& e) {
    EXPECT_NE(std::string(e.what()).find("min_enter_level"), std::string::npos) << e.what();
  }
}

TEST(GameAssetsConfig, EntriesWithoutAnIdAreSkipped) {
  game::GameAssetsConfig assets;
  // Added to the four default frames, these make six entries. The one without an id is skipped and
  // the later "2" replaces the default "2", so the map still has four keys.
  assets.Frames.push_back({"", 999, true});
  assets.Frames.push_back({"2", 7, true});
  const auto frames = assets.GetFrameMap();
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_EQ(frames.count(""), 0u);
  EXPECT_EQ(frames.at("2").CoinPrice, 7);
}

TEST(ProductInventory, PriceMapSkipsItemsWithoutPriceAndTheShopWins) {
  // An item needs both a price and a SKU to be listed: b2 lacks the price and b3 the SKU. "sku.a"
  // is in the bank at 100 and in the shop at 300, and the shop's price is kept, leaving two keys.
  const auto inventory = JsonRecord::Read<game::ProductInventory>(R"({
    "bank": {"b1": {"price": 100, "sku_id": "sku.a"}, "b2": {"sku_id": "sku.noprice"}, "b3": {"price": 5}},
    "sale": {"s1": {"price": 200, "sku_id": "sku.b"}},
    "shop": {"p1": {"price": 300, "sku_id": "sku.a", "coin": 10}}})");
  ASSERT_TRUE(inventory);
  const auto prices = inventory->GetSkuToPriceMap();
  EXPECT_EQ(prices.size(), 2u);
  EXPECT_EQ(prices.at("sku.a"), 300);
  EXPECT_EQ(prices.at("sku.b"), 200);
  EXPECT_EQ(prices.count("sku.noprice"), 0u);
  EXPECT_EQ(inventory->shop.at("p1").coin, 10);
  // A number missing from the item stays empty instead of becoming 0, so "not given" can be told
  // from "none".
  EXPECT_FALSE(inventory->shop.at("p1").bombNumber);
  EXPECT_TRUE(game::ProductInventory{}.GetSkuToPriceMap().empty());
}

// The cache's classes: written and read back equal, with the standard list, dictionary and
// nullable numbers inside.
TEST(GameDataSchema, ADocumentReadsBackEqualFromItsStream) {
  // The document mixes changed values, a null section, appended list entries and nested tournament
  // data, so the round trip covers more than the defaults.
  Config c = LaidOver(R"({"MinVersion": "1.0", "SaleOfferMap": {"x": 1}, "Event": null,
      "GameAssets": {"Avatars": [{"id": "99", "coin_price": 5, "is_available": false}]},
      "ChatBot": {"is_active": true, "temlplate_messages": ["a", "b"]},
      "Tournament": {"id": "t1", "metadata": {"prizes": [{"rank": 1, "grants": {"coin": 50}}],
                     "level_range": {"start_level": 3, "end_level": 9},
                     "refill_score_tiers": [{"min_score": 1, "max_score": 2, "coin_cost": 3}]}}})");
  const std::vector<uint8_t> bytes = store::NrbfWriter().Write(*store::NrbfEncode(c));
  const store::NrbfReader reader(game::GameDataSchema::Types());
  const store::NrbfObjectPtr root = reader.Read(bytes);
  // The root's class is checked before it is decoded as a Config.
  ASSERT_TRUE(store::NrbfIs<Config>(*root));
  const Config back = store::NrbfDecode<Config>(*root);
  EXPECT_EQ(back, c);
  ASSERT_TRUE(back.Tournament->metadata);
  EXPECT_EQ(back.Tournament->metadata->prizes.at(0).grants->coin, 50);
  // The grant set only its coin, so the other number must come back absent, not as 0.
  EXPECT_FALSE(back.Tournament->metadata->prizes.at(0).grants->bombNumber);
  // Written again, the stream is the same bytes.
  EXPECT_EQ(store::NrbfWriter().Write(*store::NrbfEncode(back)), bytes);
}

// The reader accepts just the classes in the list it was built with. VersionInfo belongs to the
// save file, so its stream is refused while being read, before anything is decoded.
TEST(GameDataSchema, TheReaderRefusesOtherClasses) {
  const std::vector<uint8_t> save = store::NrbfWriter().Write(*store::NrbfEncode(game::VersionInfo{}));
  const store::NrbfReader reader(game::GameDataSchema::Types());
  EXPECT_THROW(reader.Read(save), store::StoreError);
}

}  // namespace
