/*
 * Turns the JSON text of the two tables into the static row lists and answers lookups by ID on
 * them. Both load paths meet in ReadTable, which converts the rows and then reports ID errors
 * without removing anything. Only the shop list is sorted afterwards. The lookups return copies,
 * so a result stays valid when a later load replaces the lists.
 */
#include "store/ShopConfig.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/config/JsonAsset.h"
#include "core/log/DebugUtils.h"
#include "engine/system/Debug.h"
#include "online/core/JsonRecord.h"

namespace game {

namespace {

std::vector<ShopConfigData> Rows(const std::optional<std::vector<nlohmann::json>>& rows, std::string_view source) {
  std::vector<ShopConfigData> out;
  if (!rows) return out;
  for (std::size_t i = 0; i < rows->size(); ++i) {
    try {
      // A row that cannot be read throws and is left out alone; the rows after it are still read.
      // The logged row number counts from 0.
      out.push_back(*JsonRecord::ReadTree<ShopConfigData>((*rows)[i]));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string(source) + ": row " + std::to_string(i) + " left out: " + e.what());
    }
  }
  return out;
}

// The products are found by ID = position, so a gap or a repeat would sell the wrong row.
void CheckIds(const std::vector<ShopConfigData>& rows, std::string_view source) {
  std::map<int32_t, int> seen;
  for (const ShopConfigData& row : rows) ++seen[row.ID];
  // The range comes from the rows that were read, so a row left out also shrinks it. IDs 1, 2, 2,
  // 5 give a count of 4: 5 is reported as outside 1..4, 2 as used 2 times, and 3 and 4 as missing.
  const auto count = static_cast<int32_t>(rows.size());
  for (const auto& [id, times] : seen) {
    if (id < 1 || id > count) {
      engine::Debug::LogError(std::string(source) + ": ID " + std::to_string(id) + " is outside 1.." +
                              std::to_string(count) + "; that row is not sold");
    } else if (times > 1) {
      engine::Debug::LogError(std::string(source) + ": ID " + std::to_string(id) + " is used " +
                              std::to_string(times) + " times; only the last row is sold");
    }
  }
  for (int32_t id = 1; id <= count; ++id) {
    if (seen.count(id) == 0) {
      engine::Debug::LogError(std::string(source) + ": no row has ID " + std::to_string(id) +
                              "; that product is not sold");
    }
  }
}

std::vector<ShopConfigData> ReadTable(std::optional<std::vector<nlohmann::json>> rows, std::string_view source) {
  std::vector<ShopConfigData> out = Rows(rows, source);
  CheckIds(out, source);
  return out;
}

ShopConfigData LastWithId(const std::vector<ShopConfigData>& rows, int32_t id) {
  ShopConfigData found;
  for (const ShopConfigData& row : rows) {
    // No early exit, so a later match overwrites an earlier one. In the sorted shop list the
    // winner among repeated IDs is thus the row with the highest RichMoney.
    if (row.ID == id) found = row;
  }
  return found;
}

bool Holds(const std::vector<ShopConfigData>& rows, int32_t id) {
  return std::any_of(rows.begin(), rows.end(), [id](const ShopConfigData& r) { return r.ID == id; });
}

void SortShop() {
  std::stable_sort(ShopConfig::ShopConfigList.begin(), ShopConfig::ShopConfigList.end(),
                   [](const ShopConfigData& a, const ShopConfigData& b) { return a.RichMoney < b.RichMoney; });
}

std::optional<std::vector<nlohmann::json>> ParseTable(std::string_view text, std::string_view source) {
  if (text.empty()) {
    engine::Debug::LogError(std::string(source) + ": the table is missing");
    return std::nullopt;
  }
  const auto document = JsonAsset::Parse(text, source);
  if (!document) return std::nullopt;
  return JsonAsset::TableRows(*document, source);
}

}  // namespace

void ShopConfig::Load() {
  DebugUtils::Log(DebugType::SDK, "Processing Shop Infos...");
  ShopConfigList = ReadTable(JsonAsset::LoadTable(kShopTablePath), kShopTablePath);
  SortShop();
  DebugUtils::Log(DebugType::SDK, "Processing Sale Infos...");
  SaleConfigList = ReadTable(JsonAsset::LoadTable(kSaleTablePath), kSaleTablePath);
}

void ShopConfig::LoadFromText(std::string_view shopText, std::string_view saleText) {
  ShopConfigList = ReadTable(ParseTable(shopText, kShopTablePath), kShopTablePath);
  SortShop();
  SaleConfigList = ReadTable(ParseTable(saleText, kSaleTablePath), kSaleTablePath);
}

ShopConfigData ShopConfig::GetshopData(int32_t id) { return LastWithId(ShopConfigList, id); }
ShopConfigData ShopConfig::GetSaleData(int32_t id) { return LastWithId(SaleConfigList, id); }
bool ShopConfig::HasShopRow(int32_t id) { return Holds(ShopConfigList, id); }
bool ShopConfig::HasSaleRow(int32_t id) { return Holds(SaleConfigList, id); }

std::vector<ShopGoods> ShopConfig::ParseGoods(std::string_view goods) {
  std::vector<ShopGoods> out;
  while (!goods.empty()) {
    const std::size_t end = goods.find(';');
    const std::string_view entry = goods.substr(0, end);
    // The last entry has no ';' and leaves an empty rest, which ends the loop; a trailing ';' does
    // the same.
    goods = end == std::string_view::npos ? std::string_view() : goods.substr(end + 1);
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) continue;
    ShopGoods g;
    const std::string_view id = entry.substr(0, comma);
    const std::string_view count = entry.substr(comma + 1);
    const auto a = std::from_chars(id.data(), id.data() + id.size(), g.id);
    const auto b = std::from_chars(count.data(), count.data() + count.size(), g.count);
    // Both numbers must use up their whole field. "1,2;x;3,4b;7,30" gives {1,2} and {7,30}: "x"
    // has no comma, and "4b" stops before its end. Numbers too large for int32_t are skipped too.
    if (a.ec != std::errc() || a.ptr != id.data() + id.size() || b.ec != std::errc() ||
        b.ptr != count.data() + count.size()) {
      continue;
    }
    out.push_back(g);
  }
  return out;
}

void ShopConfig::Clear() {
  ShopConfigList.clear();
  SaleConfigList.clear();
}

}  // namespace game
