// The authoring tools' option tables (clips, characters, animations, portraits), read from
// "Config/Editor/" when the tool wakes; the lists of the panels are built from their columns.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/ui/Dropdown.h"

namespace game {

// The rows of one table, each cell as text, by column name.
struct ToolOptionTable {
  std::vector<std::map<std::string, std::string>> rows;

  // The column's cells from the top, empty or missing ones skipped.
  std::vector<std::string> Column(std::string_view name) const;

  // A table's "data" rows; a resource that is missing or not such a table logs one error and
  // gives no rows.
  static ToolOptionTable Load(std::string_view resourcePath);
  static ToolOptionTable Parse(std::string_view text, std::string_view where);
};

class CDConfigManager : public engine::Component, public SingletonComponent<CDConfigManager> {
 public:
  static CDConfigManager* Instance() { return Current(); }
  static CDConfigManager* instance() { return Current(); }

  static constexpr const char* kAudioConfig = "Config/Editor/AudioConfig";
  static constexpr const char* kRoleTypeConfig = "Config/Editor/RoleTypeConfig";
  static constexpr const char* kRoleAnimConfig = "Config/Editor/RoleAnimConfig";
  static constexpr const char* kRoleImageConfig = "Config/Editor/RoleImageConfig";

  ToolOptionTable audioConfig;
  ToolOptionTable roleTypeConfig;
  ToolOptionTable roleAnimConfig;
  ToolOptionTable roleImageConfig;

  // A column of one of the four tables; nothing without the manager.
  static std::vector<std::string> Options(ToolOptionTable CDConfigManager::*table,
                                          std::string_view column);

  // Replaces the list's options; a filled list selects its first option and shows it, an empty
  // one shows nothing.
  static void FillList(engine::Dropdown* list, const std::vector<std::string>& options);
  // The caption of the list's chosen option; empty with none.
  static std::string Caption(const engine::Dropdown* list);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
