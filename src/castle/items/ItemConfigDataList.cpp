// Reading the castle item table, with its resource names checked up front.
#include "castle/items/ItemConfigDataList.h"

#include <string>

#include "core/config/JsonAsset.h"
#include "engine/system/Debug.h"
#include "engine/system/Resources.h"
#include "chapter/ChapterFormat.h"

namespace game {
namespace {

// Blanks every ';' entry that is not a safe resource name.
void CheckNames(std::string& list, const ItemConfigData& row, std::string_view column) {
  std::vector<std::string> names = ChapterFormat::Split(list, ';');
  bool changed = false;
  for (std::string& name : names) {
    if (name.empty() || engine::Resources::IsSafePath(name)) continue;
    engine::Debug::LogError(std::string(ItemConfigDataList::Path) + ": item " +
                            std::to_string(row.ID) + " " + std::string(column) + " \"" + name +
                            "\" leaves the resources' folders; left out");
    // Emptied, not erased, so that the names after it keep their positions, which tie them to the
    // choices.
    name.clear();
    changed = true;
  }
  // A list with nothing blanked keeps its exact text.
  if (changed) list = ChapterFormat::Join(names, ';');
}

// Tests just the path before the first '|', as in "Effects/a" from "Effects/a|1*2*3"; without a
// '|' find returns npos and substr takes the whole text. A refused path clears the entire field,
// offset included.
void CheckEffect(ItemConfigData& row) {
  const std::string path = row.Effect.substr(0, row.Effect.find('|'));
  if (path.empty() || engine::Resources::IsSafePath(path)) return;
  engine::Debug::LogError(std::string(ItemConfigDataList::Path) + ": item " +
                          std::to_string(row.ID) + " Effect \"" + path +
                          "\" leaves the resources' folders; no effect");
  row.Effect.clear();
}

}  // namespace

// Gives nullopt when the records can't be loaded. A refused name costs the row that entry alone;
// the row itself stays in the list.
std::optional<ItemConfigDataList> ItemConfigDataList::Load() {
  std::optional<std::vector<ItemConfigData>> rows = JsonAsset::LoadRecords<ItemConfigData>(Path);
  if (!rows) return std::nullopt;
  for (ItemConfigData& row : *rows) {
    CheckNames(row.IconImage, row, "IconImage");
    CheckNames(row.Image, row, "Image");
    CheckNames(row.Tile, row, "Tile");
    CheckEffect(row);
  }
  return ItemConfigDataList{std::move(*rows)};
}

}  // namespace game
