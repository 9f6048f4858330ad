// One position of the board shown in the level editor.
#include "tools/editor/EditorCell.h"

#include <string>

#include "board/CellCode.h"
#include "board/Direction.h"
#include "tools/editor/Editor.h"
#include "tools/editor/EditorElement.h"
#include "tools/editor/EditorElementGenerator.h"
#include "core/log/DebugType.h"
#include "core/log/DebugUtils.h"
#include "core/types/ElementType.h"
#include "engine/math/Color.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

// Turns a cell's level code into stacked pieces and turns the designer's presses back into a code.
// SetCellElement splits a code and hands the parts to the layer setters, which keep flag equal to
// the sum of the layer values; a press goes through OnPointerDown to the same setters, and flag is
// then reported to the editor. Paths, lists, area corners and spawners are kept apart from flag:
// the cell holds a number and a marker for each, while the editor holds the records. Path and list
// records reach the save data only when OnPointerUp runs.
constexpr int32_t kFirstLayerModulus = 100000000;
// Markers let the pieces under them show through.
constexpr engine::Color kMarkerTint{1.0f, 1.0f, 1.0f, 0.7f};

constexpr std::string_view kTransPicture = "s1/trans";
constexpr std::string_view kTransporterPicture = "Textures/Elements1/transporter";
constexpr std::string_view kTransporterStartPicture = "Textures/Elements1/transporterStart";
constexpr std::string_view kCatPicture = "Textures/Elements1/cat";
constexpr std::string_view kCatStartPicture = "Textures/Elements1/catStart";
constexpr std::string_view kAreaPicture = "Textures/Elements1/area";
constexpr std::string_view kCreaterPicturePrefix = "Textures/GameElements/shnegchengqi";

// Degrees about the view axis for an arrow that steps in a direction.
float ArrowAngle(Direction d) {
  // Zero degrees steps right and positive angles turn counterclockwise. The default also takes
  // Direction::Mix, the answer for which the callers draw the start picture, so that picture stays
  // unturned.
  switch (d) {
    case Direction::Left: return 180.0f;
    case Direction::Up: return 90.0f;
    case Direction::Down: return -90.0f;
    default: return 0.0f;
  }
}

}  // namespace

// Layer values keep their place in the code, so adding them up gives the code again. The remainder
// drops what lies above the eighth digit: a first value of 120000000 comes out as 20000000.
// SetCellElement writes the sum back to the board, so the dropped part is gone from the map once
// the cell has been decoded.
EditorCell::Layers EditorCell::SplitCode(int32_t code) {
  const CellLayers split = CellCode::Decode(code);
  // The editor keeps one digit of doors: only the lower eight digits of a code survive.
  return {split.last, split.bottom, split.middle, split.top, split.first % kFirstLayerModulus};
}

// Moves a block's picture from the centre of its corner cell to the centre of the block. With
// cells 128 units wide, a block of w by h cells needs x = (w - 1) * 64 and y = -(h - 1) * 64: 2 by
// 4 gives 64 and -192. Other values cover one cell and stay centred.
engine::Vector3 EditorCell::LastLayerOffset(int32_t value) {
  switch (static_cast<ElementType>(value)) {
    case ElementType::Collect_1_2: return {0.0f, -64.0f, 0.0f};
    case ElementType::Collect_2_4: return {64.0f, -192.0f, 0.0f};
    case ElementType::Collect_3_6: return {128.0f, -320.0f, 0.0f};
    case ElementType::Collect_2_1: return {64.0f, 0.0f, 0.0f};
    case ElementType::Collect_4_2: return {192.0f, -64.0f, 0.0f};
    case ElementType::Collect_6_3: return {320.0f, -128.0f, 0.0f};
    default: return engine::Vector3::zero();
  }
}

// Destroys the whole game object, not just the component. The handle is reset too because the path
// and list setters read a set handle as "this cell has a marker".
void EditorCell::DestroyLayer(engine::Handle<EditorElement>& layer) {
  if (EditorElement* element = layer.get()) engine::Object::Destroy(&element->gameObject());
  layer.reset();
}

// Returns null when the generator, the instance or its EditorElement is lacking; callers then keep
// their number without a marker. With no sprite the picture is switched off, which is how a path
// marker leaves just the label to be seen.
EditorElement* EditorCell::MakeMarker(std::string_view name,
                                      const std::optional<engine::SpriteRef>& sprite,
                                      float pictureScale) {
  EditorElementGenerator* generator = EditorElementGenerator::Instance();
  if (generator == nullptr) return nullptr;
  engine::GameObject* go = engine::Prefabs::Instantiate(generator->ElementPrefab, &transform());
  if (go == nullptr) return nullptr;
  go->SetName(std::string(name));
  go->transform().SetLocalPosition(engine::Vector3::zero());
  auto* marker = go->GetComponent<EditorElement>();
  if (marker == nullptr) return nullptr;
  marker->row = row;
  marker->col = col;
  marker->ShowPicture(sprite, pictureScale);
  // Each marker is tinted and ordered after ShowPicture, above the layer pieces, whose orders end
  // at kFirstOrder.
  if (engine::Image* image = marker->picture()) image->SetColor(kMarkerTint);
  marker->SetSortingOrder(kMarkerOrder);
  return marker;
}

void EditorCell::SetCellElement(int32_t code) {
  // The values must be zero before the setters run. A setter treats its own current value as a
  // request to clear, so decoding the same code twice would otherwise empty the cell.
  flag = 0;
  pathFlag = transFlag = areaStartFlag = areaEndFlag = createrFlag = 0;
  baseFlag = lastFlag = bottomFlag = middleFlag = topFlag = firstFlag = 0;
  // The other layers' pieces go with their setters below; the base has no setter there.
  DestroyLayer(baseLayer);
  if (code < 0) {
    SetBaseElement(code);
  } else if (code > 0) {
    const Layers layers = SplitCode(code);
    // A layer that is 0 in the code matches its zeroed value, so its setter takes the clearing
    // branch and removes a piece left from the previous code. The order of these calls does not
    // affect what is drawn on top, since each piece has its own sorting order.
    SetMiddleElement(layers.middle);
    SetBottomElement(layers.bottom);
    SetTopElement(layers.top);
    SetLastElement(layers.last);
    SetFirstElement(layers.first);
  }
  // flag has been rebuilt from the layers by now, so the map receives the code as the editor
  // splits it rather than the code passed in.
  if (Editor* editor = Editor::Instance()) editor->SetBoardCellData(col, row, flag);
}

// Shared by the five non-negative layers; value and layer are the caller's own fields. flag
// changes by the difference alone, so the other layers keep their share: with flag 1203 and a
// middle value of 3, painting 5 gives 1205, and painting 5 again gives 1200.
void EditorCell::SetPieceLayer(int32_t& value, engine::Handle<EditorElement>& layer, int32_t target,
                               std::string_view name, int order, engine::Vector3 offset) {
  if (target == value) {
    // Painting a layer's own value again clears it.
    flag -= target;
    value = 0;
    DestroyLayer(layer);
    return;
  }
  // Reached with 0 only when the layer holds something; the layer then stays as it is, because
  // clearing is asked for by repeating its value.
  if (target == 0) return;
  // The numbers are updated before the piece is made, so a missing generator or piece costs the
  // picture but not the code.
  flag += target - value;
  value = target;
  DestroyLayer(layer);
  EditorElementGenerator* generator = EditorElementGenerator::Instance();
  engine::GameObject* go = generator != nullptr ? generator->Create(target, row, col) : nullptr;
  if (go == nullptr) return;
  go->transform().SetParent(&transform(), engine::Reparent::KeepLocal);
  go->transform().SetLocalPosition(offset);
  go->transform().SetLocalScale(kPieceScale);
  go->SetName(std::string(name));
  if (auto* piece = go->GetComponent<EditorElement>()) {
    piece->SetSortingOrder(order);
    layer = piece;
  }
}

void EditorCell::SetLastElement(int32_t value) {
  SetPieceLayer(lastFlag, lastLayer, value, "LastElement", kLastOrder, LastLayerOffset(value));
}

void EditorCell::SetBottomElement(int32_t value) {
  SetPieceLayer(bottomFlag, bottomLayer, value, "BottomElement", kBottomOrder,
                engine::Vector3::zero());
}

void EditorCell::SetMiddleElement(int32_t value) {
  SetPieceLayer(middleFlag, middleLayer, value, "MiddleElement", kMiddleOrder,
                engine::Vector3::zero());
}

void EditorCell::SetTopElement(int32_t value) {
  SetPieceLayer(topFlag, topLayer, value, "TopElement", kTopOrder, engine::Vector3::zero());
}

void EditorCell::SetFirstElement(int32_t value) {
  SetPieceLayer(firstFlag, firstLayer, value, "FirstElement", kFirstOrder, engine::Vector3::zero());
}

// Negative codes live here, and they are never summed with layer values: flag becomes the base
// value itself. Giving the current value again removes the base. Whichever branch runs, the five
// other layers are emptied.
void EditorCell::SetBaseElement(int32_t value) {
  if (value == baseFlag) {
    baseFlag = 0;
    DestroyLayer(baseLayer);
  } else if (value != 0) {
    baseFlag = value;
    DestroyLayer(baseLayer);
    EditorElementGenerator* generator = EditorElementGenerator::Instance();
    if (engine::GameObject* go =
            generator != nullptr ? generator->Create(value, row, col) : nullptr) {
      // The base piece keeps the template's own scale.
      go->transform().SetParent(&transform(), engine::Reparent::KeepLocal);
      go->transform().SetLocalPosition(engine::Vector3::zero());
      go->SetName("BaseElement");
      if (auto* piece = go->GetComponent<EditorElement>()) {
        piece->SetSortingOrder(kBaseOrder);
        baseLayer = piece;
      }
    }
  }
  // A hole or port holds nothing else.
  lastFlag = bottomFlag = middleFlag = topFlag = firstFlag = 0;
  DestroyLayer(lastLayer);
  DestroyLayer(bottomLayer);
  DestroyLayer(middleLayer);
  DestroyLayer(topLayer);
  DestroyLayer(firstLayer);
  // Has to come last, as it replaces the sum that stood for the layers just emptied. It is 0 when
  // the base was toggled off.
  flag = baseFlag;
}

void EditorCell::ClearBaseForLayer() {
  // A layer value added to a negative code would read back as some other layer: the hole or
  // port goes first.
  if (baseFlag == 0) return;
  baseFlag = 0;
  DestroyLayer(baseLayer);
  // SetPieceLayer only adds differences to flag, so flag must equal the sum of the layers before
  // it is called.
  flag = lastFlag + bottomFlag + middleFlag + topFlag + firstFlag;
}

// Picks the layer from the size of the value: 1 to 99 middle, 100 to 999 bottom, 1000 to 99999
// top, 100000 to 9999999 last, and eight digits first. So 250 goes to the bottom layer and 1000 to
// the top one. This changes flag only; the caller reports it to the board.
void EditorCell::PaintLayerValue(int32_t value) {
  if (value < 0) {
    SetBaseElement(value);
    return;
  }
  // SplitCode could not give back nine digits or more, so such a value is ignored before the base
  // is touched.
  if (value >= kFirstLayerModulus) return;
  ClearBaseForLayer();
  if (value >= 10000000) {
    SetFirstElement(value);
  } else if (value >= 100000) {
    SetLastElement(value);
  } else if (value >= 1000) {
    SetTopElement(value);
  } else if (value >= 100) {
    SetBottomElement(value);
  } else if (value >= 1) {
    SetMiddleElement(value);
  }
}

void EditorCell::ClearPathMarker() {
  DestroyLayer(pathLayer);
  pathFlag = 0;
  // The label is held by the cell and not by the marker, so destroying the marker would leave the
  // old text standing.
  if (engine::Text* label = pathText.get()) label->SetText("");
}

void EditorCell::ClearTransMarker() {
  DestroyLayer(transLayer);
  transFlag = 0;
}

void EditorCell::ClearTransporterMarker() {
  DestroyLayer(transporterLayer);
  transporterFlag = 0;
}

void EditorCell::ClearCatMarker() {
  DestroyLayer(catLayer);
  catFlag = 0;
}

// The number already on the cell removes the whole path, and a different one first removes the
// path the cell was on, not just this cell from it.
void EditorCell::SetPathElement(int32_t number) {
  Editor* editor = Editor::Instance();
  if (editor == nullptr) return;
  if (number == pathFlag) {
    if (pathLayer) editor->DelBoardPathData(number);
    return;
  }
  if (number == 0) return;
  if (pathLayer) editor->DelBoardPathData(pathFlag);
  // Set after the removal above, because removing a path clears the markers of its cells and with
  // them pathFlag. The label is made before AddBoardPathData, so GetBoardPathNumber answers for
  // the path without this cell.
  pathFlag = number;
  if (engine::Text* label = pathText.get())
    label->SetText(std::to_string(number) + "-" +
                   std::to_string(editor->GetBoardPathNumber(number)));
  if (EditorElement* marker = MakeMarker("PathElement", std::nullopt)) pathLayer = marker;
  editor->AddBoardPathData(col, row, number);
}

void EditorCell::SetTransElement(int32_t number) {
  Editor* editor = Editor::Instance();
  if (editor == nullptr) return;
  if (number == transFlag) {
    if (transLayer) editor->DelBoardTransData(number);
    return;
  }
  if (number == 0) return;
  if (transLayer) editor->DelBoardTransData(transFlag);
  // Assigned after the old list is removed, since ClearTransMarker zeroes it.
  transFlag = number;
  if (EditorElement* marker =
          MakeMarker("TransElement", engine::Resources::LoadSprite(kTransPicture)))
    transLayer = marker;
  editor->AddBoardTransData(col, row, number);
}

void EditorCell::SetTransporterElement(int32_t number) {
  Editor* editor = Editor::Instance();
  if (editor == nullptr) return;
  if (number == transporterFlag) {
    if (transporterLayer) editor->DelBoardTransporterPathData(number);
    return;
  }
  if (number == 0) return;
  if (transporterLayer) editor->DelBoardTransporterPathData(transporterFlag);
  transporterFlag = number;
  // The direction must be asked for before the cell is added below, while the path still ends at
  // the cell before this one. Mix selects the start picture at half size; any other direction
  // turns the arrow.
  const Direction d = editor->GetLastBoardTransportPathDirData(col, row, number);
  EditorElement* marker =
      d == Direction::Mix
          ? MakeMarker("TransporterPathElement",
                       engine::Resources::LoadSprite(kTransporterStartPicture), 0.5f)
          : MakeMarker("TransporterPathElement",
                       engine::Resources::LoadSprite(kTransporterPicture));
  if (marker != nullptr) {
    marker->transform().SetLocalEulerAngles({0.0f, 0.0f, ArrowAngle(d)});
    transporterLayer = marker;
  }
  editor->AddBoardTransportPathData(col, row, number);
}

void EditorCell::SetCatElement(int32_t number) {
  Editor* editor = Editor::Instance();
  if (editor == nullptr) return;
  if (number == catFlag) {
    if (catLayer) editor->DelBoardCatPathData(number);
    return;
  }
  if (number == 0) return;
  if (catLayer) editor->DelBoardCatPathData(catFlag);
  catFlag = number;
  // Same order as for transporters: direction first, then the marker, then the record, so that the
  // cell is not compared with itself.
  const Direction d = editor->GetLastBoardCatPathDirData(col, row, number);
  EditorElement* marker =
      d == Direction::Mix
          ? MakeMarker("CatPathElement", engine::Resources::LoadSprite(kCatStartPicture), 0.5f)
          : MakeMarker("CatPathElement", engine::Resources::LoadSprite(kCatPicture));
  if (marker != nullptr) {
    marker->transform().SetLocalEulerAngles({0.0f, 0.0f, ArrowAngle(d)});
    catLayer = marker;
  }
  editor->AddBoardCatPathData(col, row, number);
}

// Repeating the number takes the corner off, and another number replaces it.
void EditorCell::SetAreaStartElement(int32_t number, int32_t noDataFlag) {
  Editor* editor = Editor::Instance();
  if (number == areaStartFlag) {
    if (noDataFlag == 0 && editor != nullptr) editor->RemoveBoardAreaData(number, 0);
    areaStartFlag = 0;
    DestroyLayer(areaStartLayer);
  } else if (number != 0) {
    DestroyLayer(areaStartLayer);
    areaStartFlag = number;
    if (EditorElement* marker =
            MakeMarker("AreaStartElement", engine::Resources::LoadSprite(kAreaPicture)))
      areaStartLayer = marker;
  }
  // Sends both corner numbers as they now stand, so a cell can start one area and end another:
  // with end 5 on the cell, setting start 3 reports 3 and 5. After a removal the start is reported
  // as 0.
  if (noDataFlag == 0 && editor != nullptr)
    editor->SetBoardAreaData(col, row, areaStartFlag, areaEndFlag);
}

// Mirror of SetAreaStartElement for the end corner; the removal call passes the number second,
// with 0 for the start.
void EditorCell::SetAreaEndElement(int32_t number, int32_t noDataFlag) {
  Editor* editor = Editor::Instance();
  if (number == areaEndFlag) {
    if (noDataFlag == 0 && editor != nullptr) editor->RemoveBoardAreaData(0, number);
    areaEndFlag = 0;
    DestroyLayer(areaEndLayer);
  } else if (number != 0) {
    DestroyLayer(areaEndLayer);
    areaEndFlag = number;
    if (EditorElement* marker =
            MakeMarker("AreaEndElement", engine::Resources::LoadSprite(kAreaPicture)))
      areaEndLayer = marker;
  }
  if (noDataFlag == 0 && editor != nullptr)
    editor->SetBoardAreaData(col, row, areaStartFlag, areaEndFlag);
}

// Any spawner on the cell is taken off whatever kind is asked for: with kind 3 there, a press with
// kind 5 only removes it, and a second press places 5. Without a picture the kind is still kept
// and reported, but no marker appears.
void EditorCell::SetCreaterElement(int32_t kind, int32_t probability) {
  if (createrFlag != 0) {
    createrFlag = 0;
    DestroyLayer(createrLayer);
  } else {
    createrFlag = kind;
    const auto sprite =
        engine::Resources::LoadSprite(std::string(kCreaterPicturePrefix) + std::to_string(kind));
    if (!sprite) {
      DebugUtils::LogError(DebugType::Other, "No Picture");
    } else if (EditorElement* marker = MakeMarker("CreaterElement", sprite)) {
      createrLayer = marker;
    }
  }
  if (Editor* editor = Editor::Instance()) editor->SetBoardCreaterData(col, row, kind, probability);
}

// Zeroes numbers only. Pieces, markers and the editor's records are left alone.
void EditorCell::ReSetCellElement() {
  flag = pathFlag = transFlag = areaStartFlag = areaEndFlag = createrFlag = 0;
  baseFlag = lastFlag = bottomFlag = middleFlag = topFlag = firstFlag = 0;
}

// Decides which corner a press means. The area's own corner is removed; a cell holding one corner
// of another area offers its free corner; a cell with both taken ignores the press. On a cell
// without corners, the area gets its start first and its end once it has a start.
void EditorCell::PressArea(int32_t number) {
  if (number == areaStartFlag) {
    SetAreaStartElement(number, 0);
    return;
  }
  if (number == areaEndFlag) {
    SetAreaEndElement(number, 0);
    return;
  }
  const bool startOfOther = areaStartFlag != 0;
  const bool endOfOther = areaEndFlag != 0;
  if (startOfOther && endOfOther) return;
  if (startOfOther) {
    SetAreaEndElement(number, 0);
    return;
  }
  if (endOfOther) {
    SetAreaStartElement(number, 0);
    return;
  }
  Editor* editor = Editor::Instance();
  if (editor != nullptr && editor->AreaHasStart(number)) {
    SetAreaEndElement(number, 0);
  } else {
    // Puts the area in the editor's map before SetAreaStartElement reports a corner for it.
    if (editor != nullptr) editor->EnterArea(number);
    SetAreaStartElement(number, 0);
  }
}

void EditorCell::OnPointerDown(engine::PointerEventData&) {
  DebugUtils::Log(DebugType::Other, "OnPointerDown");
  Editor* editor = Editor::Instance();
  if (editor == nullptr || editor->currElement == 0) return;
  const int32_t value = editor->currElement;
  switch (editor->currType) {
    case Editor::kToolLayer:
      PaintLayerValue(value);
      // The layer setters leave the board's map alone, so the new code is stored here after
      // painting.
      editor->SetBoardCellData(col, row, flag);
      DebugUtils::Log(DebugType::Other, "Click EditorCell " + std::to_string(row) + ", " +
                                            std::to_string(col) + " flag " + std::to_string(flag));
      break;
    case Editor::kToolPath:
      // Must be set for OnPointerEnter to carry the path on into the cells the pointer is dragged
      // over.
      editor->drawing = true;
      SetPathElement(value);
      break;
    case Editor::kToolTrans:
      editor->drawing = true;
      SetTransElement(value);
      break;
    case Editor::kToolArea: PressArea(value); break;
    case Editor::kToolCreater: SetCreaterElement(value, editor->currExtra); break;
    case Editor::kToolTransporter:
      editor->drawing = true;
      SetTransporterElement(value);
      break;
    case Editor::kToolCat:
      editor->drawing = true;
      SetCatElement(value);
      break;
    default: break;
  }
}

void EditorCell::OnPointerEnter(engine::PointerEventData&) {
  Editor* editor = Editor::Instance();
  if (editor == nullptr || !editor->drawing) return;
  // Only flow paths and trans lists are painted by dragging; the other tools paint on presses.
  if (editor->currType == Editor::kToolTrans) {
    SetTransElement(editor->currElement);
  } else if (editor->currType == Editor::kToolPath) {
    SetPathElement(editor->currElement);
  }
}

void EditorCell::OnPointerExit(engine::PointerEventData&) {}

// Ends the drag and copies the records of the current tool into the save data. Layer, area and
// spawner edits need nothing here, as they were reported during the press.
void EditorCell::OnPointerUp(engine::PointerEventData&) {
  DebugUtils::Log(DebugType::Other, "OnPointerUp");
  Editor* editor = Editor::Instance();
  if (editor == nullptr) return;
  editor->drawing = false;
  switch (editor->currType) {
    case Editor::kToolPath: editor->PathDataToSaveData(); break;
    case Editor::kToolTrans: editor->TransDataToSaveData(); break;
    case Editor::kToolTransporter: editor->TransporterPathDataToSaveData(); break;
    case Editor::kToolCat: editor->CatPathDataToSaveData(); break;
    default: break;
  }
}

}  // namespace game
