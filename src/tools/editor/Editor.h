// The level editor: loads a shipped level into the level records, shows one of its boards as a
// grid of editor cells, keeps the registries of paths, lists, areas and spawners the cells
// report, and writes the level back in the form the game reads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/Area.h"
#include "board/Creater.h"
#include "board/Direction.h"
#include "board/LevelData.h"
#include "board/Pos.h"
#include "tools/editor/EditorOrderedMap.h"
#include "engine/objects/Component.h"
#include "engine/loop/Coroutine.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {
class Dropdown;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class BoardData;
class EditorCell;

// The variant choosers of the layer tools.
enum class LayerChooser {
  Ice,
  Box,
  Cloud,
  GreenBramble,
  RedBramble,
  Honey,
  Collect,
  Door,
  Button,
  Treasure,
  NullTreasure,
};

class Editor : public engine::Component {
 public:
  // Tool kinds (currType).
  static constexpr int32_t kToolLayer = 0;
  static constexpr int32_t kToolPath = 1;
  static constexpr int32_t kToolTrans = 2;
  static constexpr int32_t kToolArea = 3;
  static constexpr int32_t kToolCreater = 4;
  static constexpr int32_t kToolTransporter = 5;
  static constexpr int32_t kToolCat = 6;
  // markInput entries.
  static constexpr std::size_t kMarkPath = 0;
  static constexpr std::size_t kMarkTrans = 1;
  static constexpr std::size_t kMarkArea = 2;
  static constexpr std::size_t kMarkTransporter = 3;
  static constexpr std::size_t kMarkCat = 4;
  static constexpr std::size_t kMarkCount = 5;
  static constexpr std::size_t kCreaterRowCount = Creater::kLastKind;
  // The levels the batch re-save walks.
  static constexpr int kBatchFirstLevel = 1;
  static constexpr int kBatchLastLevel = 160;
  static constexpr float kBatchWait = 0.01f;
  // Grid units between neighbouring cells.
  static constexpr float kCellPitch = 50.0f;
  static constexpr std::string_view kCellPrefabPath = "Prefabs/Editor/EditorCell";

  // One area of the board shown, with which corners have been set.
  struct AreaEntry {
    Area area;
    bool hasStart = false;
    bool hasEnd = false;
  };

  // Set when the editor wakes; null without one.
  static Editor* Instance() { return _instance.get(); }

  engine::Handle<engine::InputField> levelInput;
  engine::Handle<engine::InputField> widthInput;
  engine::Handle<engine::InputField> heightInput;
  engine::Handle<engine::InputField> pageInput;
  engine::Handle<engine::InputField> moveInput;
  std::vector<engine::Handle<engine::InputField>> markInput;
  std::vector<engine::Handle<engine::InputField>> targetInputList;
  std::vector<engine::Handle<engine::InputField>> probabilityInputList;
  std::vector<engine::Handle<engine::InputField>> skillProbabilityInputList;
  std::vector<engine::Handle<engine::InputField>> createrInputList;
  engine::Handle<engine::Dropdown> hardDrop;
  engine::Handle<engine::Dropdown> IceDrop;
  engine::Handle<engine::Dropdown> BoxDrop;
  engine::Handle<engine::Dropdown> CloudDrop;
  engine::Handle<engine::Dropdown> GreenBrambleDrop;
  engine::Handle<engine::Dropdown> RedBrambleDrop;
  engine::Handle<engine::Dropdown> HoneyDrop;
  engine::Handle<engine::Dropdown> CollectDrop;
  engine::Handle<engine::Dropdown> DoorDrop;
  engine::Handle<engine::Dropdown> ButtonDrop;
  engine::Handle<engine::Dropdown> TreasureDrop;
  engine::Handle<engine::Dropdown> NullTreasureDrop;
  engine::Handle<engine::Text> pageIndex;
  engine::Handle<engine::RectTransform> boardRoot;
  std::string cellPrefab{kCellPrefabPath};

  int32_t currElement = 0;
  int32_t currType = kToolLayer;
  int32_t currExtra = 0;

  // [row][column] of the board shown.
  std::vector<std::vector<engine::Handle<EditorCell>>> board;
  std::vector<engine::Handle<EditorCell>> cellList;
  // Number -> the cells of that path or list, in order.
  EditorOrderedMap<int32_t, std::vector<Pos>> pathList;
  EditorOrderedMap<int32_t, std::vector<Pos>> transList;
  EditorOrderedMap<int32_t, std::vector<Pos>> transporterPathList;
  EditorOrderedMap<int32_t, std::vector<Pos>> catPathList;
  EditorOrderedMap<int32_t, AreaEntry> areaList;
  // Cell key (column + row x width) -> its spawner.
  EditorOrderedMap<int32_t, Creater> createrList;
  bool drawing = false;
  LevelData levelData;

  // Tool selection.
  void ElementClicked(int32_t code);
  void BtnIceClicked() { ChooserClicked(LayerChooser::Ice); }
  void BtnBoxClicked() { ChooserClicked(LayerChooser::Box); }
  void BtnButtonClicked() { ChooserClicked(LayerChooser::Button); }
  void BtnTreasureClicked() { ChooserClicked(LayerChooser::Treasure); }
  void BtnNullTreasureClicked() { ChooserClicked(LayerChooser::NullTreasure); }
  void BtnCloudClicked() { ChooserClicked(LayerChooser::Cloud); }
  void BtnGreenBrambleClicked() { ChooserClicked(LayerChooser::GreenBramble); }
  void BtnRedBrambleClicked() { ChooserClicked(LayerChooser::RedBramble); }
  void BtnHoneyClicked() { ChooserClicked(LayerChooser::Honey); }
  void BtnCollectClicked() { ChooserClicked(LayerChooser::Collect); }
  void BtnDoorClicked() { ChooserClicked(LayerChooser::Door); }
  // The layer tool with the chooser's current choice (0, doing nothing, when out of range).
  void ChooserClicked(LayerChooser chooser);
  engine::Handle<engine::Dropdown>& Chooser(LayerChooser chooser);
  // The codes a chooser offers, by choice index.
  static std::span<const int32_t> ChooserCodes(LayerChooser chooser);
  void BtnPathClicked();
  void BtnTransClicked();
  void BtnAreaClicked();
  void BtnTransporterClicked();
  void BtnCatClicked();
  void BtnCreaterClicked(int32_t kind);
  void BtnHardClicked(int32_t index);

  // Level and board operations; false (logged) when refused, nothing changed.
  bool BtnLoadClicked();
  bool BtnSaveClicked();
  bool BtnPreviousClicked();
  bool BtnNextClicked();
  bool BtnPageSetClicked();
  bool BtnSizeSetClicked();
  // Re-saves levels 1 to 160 across frames.
  void AddLevel();
  bool IsBatchRunning() const { return batch_.isRunning(); }
  void RefreshBoard(int index);
  void RefreshLevelInfo();
  void RefreshBoardInfo(int index);
  void ReSetBoardData();
  BoardData CreateOneEmptyBoard(int index) const;

  // The save steps with the level written to a chosen file.
  bool SaveToFile(const std::filesystem::path& file);
  // Where the game reads level n from: the resources folder's "Levels/Level_" + n + ".txt".
  static std::filesystem::path LevelFilePath(int level);

  // Record keeping for the cells, on the board shown.
  void SetBoardCellData(int32_t col, int32_t row, int32_t code);
  void AddBoardPathData(int32_t col, int32_t row, int32_t number);
  void AddBoardTransData(int32_t col, int32_t row, int32_t number);
  void AddBoardTransportPathData(int32_t col, int32_t row, int32_t number);
  void AddBoardCatPathData(int32_t col, int32_t row, int32_t number);
  int GetBoardPathNumber(int32_t number) const;
  int GetBoardTransporterPathNumber(int32_t number) const;
  int GetBoardCatPathNumber(int32_t number) const;
  Direction GetLastBoardTransportPathDirData(int32_t col, int32_t row, int32_t number);
  Direction GetLastBoardCatPathDirData(int32_t col, int32_t row, int32_t number);
  void DelBoardPathData(int32_t number);
  void DelBoardTransData(int32_t number);
  void DelBoardTransporterPathData(int32_t number);
  void DelBoardCatPathData(int32_t number);
  void PathDataToSaveData();
  void TransDataToSaveData();
  void TransporterPathDataToSaveData();
  void CatPathDataToSaveData();
  void SetBoardAreaData(int32_t col, int32_t row, int32_t startNumber, int32_t endNumber);
  void RemoveBoardAreaData(int32_t startNumber, int32_t endNumber);
  bool AreaHasStart(int32_t number) const;
  // Area number enters the area map with no corners, when it is not there yet.
  void EnterArea(int32_t number);
  void SetBoardCreaterData(int32_t col, int32_t row, int32_t kind, int32_t probability);
  void DelBoardCreaterData(int32_t key);

  // The cell at (row, col) of the grid shown; null outside it.
  EditorCell* CellAt(int row, int col) const;
  // The board shown (board pageIndex - 1), or null when the level has no such board.
  BoardData* ShownBoard();
  int shownPage() const { return shownPage_; }

 protected:
  void Awake() override;

 private:
  enum class CellFill { Decode, Blank };
  enum class GridWalk { BottomRowFirst, TopRowFirstRightToLeft };
  // Replaces the grid with one for board index; fill tells whether cells decode the map.
  void BuildGrid(int index, GridWalk walk, CellFill fill);
  void ShowPage(int page);
  void WriteAreasToBoard();
  void WriteCreatersToBoard();
  int32_t MarkNumber(std::size_t entry, std::string_view tool) const;
  engine::Routine AddLevelRoutine();

  static inline engine::Handle<Editor> _instance;
  int shownPage_ = 1;
  engine::Coroutine batch_;
};

}  // namespace game
