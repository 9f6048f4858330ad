/*
 * Turns JSON resources into tables of text cells and feeds their columns to the panels' dropdowns.
 * Awake loads the four tables once; afterwards a panel asks Options for a column and gives the
 * result to FillList, then reads the choice back with Caption. Before Awake has claimed the
 * instance, Options returns nothing and the lists come out empty.
 */
#include "tools/chapter/CDConfigManager.h"

#include <nlohmann/json.hpp>

#include "core/log/DebugUtils.h"
#include "engine/system/Resources.h"
#include "engine/ui/Text.h"

namespace game {

// Skipped cells close up the result, so an index into it need not be the row number: cells "Idle",
// "" and "Walk" give two entries, with "Walk" at index 1.
std::vector<std::string> ToolOptionTable::Column(std::string_view name) const {
  std::vector<std::string> cells;
  const std::string key(name);
  for (const auto& row : rows) {
    const auto it = row.find(key);
    if (it != row.end() && !it->second.empty()) cells.push_back(it->second);
  }
  return cells;
}

ToolOptionTable ToolOptionTable::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = engine::Resources::LoadText(resourcePath);
  if (!text) {
    DebugUtils::LogError(DebugType::Other, "option table " + std::string(resourcePath) + " is missing");
    return {};
  }
  return Parse(*text, resourcePath);
}

ToolOptionTable ToolOptionTable::Parse(std::string_view text, std::string_view where) {
  // With exceptions turned off, malformed text gives a discarded value. That is not an object, so
  // it takes the same error path as a document without a "data" list.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  ToolOptionTable table;
  if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_array()) {
    DebugUtils::LogError(DebugType::Other,
                         "option table " + std::string(where) + " has no \"data\" list of rows");
    return table;
  }
  for (const nlohmann::json& row : doc["data"]) {
    if (!row.is_object()) continue;
    std::map<std::string, std::string> cells;
    // Null cells are left out, which Column treats like a missing column. Other values that are
    // neither text nor whole numbers keep their JSON spelling, such as "true" or "1.5".
    for (const auto& [key, value] : row.items()) {
      if (value.is_string()) {
        cells[key] = value.get<std::string>();
      } else if (value.is_number_integer()) {
        cells[key] = std::to_string(value.get<long long>());
      } else if (!value.is_null()) {
        cells[key] = value.dump();
      }
    }
    table.rows.push_back(std::move(cells));
  }
  return table;
}

void CDConfigManager::Awake() {
  ClaimInstance();
  audioConfig = ToolOptionTable::Load(kAudioConfig);
  roleTypeConfig = ToolOptionTable::Load(kRoleTypeConfig);
  roleAnimConfig = ToolOptionTable::Load(kRoleAnimConfig);
  roleImageConfig = ToolOptionTable::Load(kRoleImageConfig);
}

void CDConfigManager::OnDestroy() { ReleaseInstance(); }

std::vector<std::string> CDConfigManager::Options(ToolOptionTable CDConfigManager::*table,
                                                  std::string_view column) {
  CDConfigManager* manager = Instance();
  if (manager == nullptr) return {};
  return (manager->*table).Column(column);
}

// Selecting without notification lets a panel refill a list without running its change handler, so
// callers must update whatever depends on the choice themselves. The caption of an empty list is
// cleared last, after the refresh.
void CDConfigManager::FillList(engine::Dropdown* list, const std::vector<std::string>& options) {
  if (list == nullptr) return;
  list->ClearOptions();
  list->AddOptions(options);
  if (!options.empty()) list->SetValueWithoutNotify(0);
  list->RefreshShownValue();
  if (options.empty()) {
    if (engine::Text* caption = list->captionText()) caption->SetText("");
  }
}

// An empty string stands for a missing list as well as an index outside the options, so callers
// need only one test for no choice.
std::string CDConfigManager::Caption(const engine::Dropdown* list) {
  if (list == nullptr) return {};
  const int value = list->value();
  if (value < 0 || value >= static_cast<int>(list->options().size())) return {};
  return list->options()[static_cast<std::size_t>(value)].text;
}

}  // namespace game
