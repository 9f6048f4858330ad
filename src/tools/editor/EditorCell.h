// One position of the board shown in the level editor: its code split into layers with a piece
// per layer, the markers of the paths, lists, area corners and spawner through it, and the
// designer's presses turned into edits by the editor's current tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/render/SpriteRef.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Text;
}

namespace game {

class BoardData;
class EditorElement;

class EditorCell : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerEnterHandler,
                   public engine::IPointerExitHandler,
                   public engine::IPointerUpHandler {
 public:
  // Sorting orders of the layer pieces, and of the markers and label above them.
  static constexpr int kBaseOrder = 1;
  static constexpr int kLastOrder = 2;
  static constexpr int kBottomOrder = 3;
  static constexpr int kMiddleOrder = 4;
  static constexpr int kTopOrder = 5;
  static constexpr int kFirstOrder = 6;
  static constexpr int kMarkerOrder = 7;
  static constexpr int kLabelOrder = 8;
  // Scale of a layer piece on the cell, whose side is 128 units.
  static constexpr engine::Vector3 kPieceScale{150.0f, 150.0f, 0.0f};

  engine::Handle<engine::Text> pathText;
  int32_t row = 0;
  int32_t col = 0;
  int32_t flag = 0;
  int32_t pathFlag = 0;
  int32_t transFlag = 0;
  int32_t areaStartFlag = 0;
  int32_t areaEndFlag = 0;
  int32_t createrFlag = 0;
  int32_t transporterFlag = 0;
  int32_t catFlag = 0;
  int32_t baseFlag = 0;
  int32_t lastFlag = 0;
  int32_t bottomFlag = 0;
  int32_t middleFlag = 0;
  int32_t topFlag = 0;
  int32_t firstFlag = 0;
  engine::Handle<EditorElement> baseLayer;
  engine::Handle<EditorElement> pathLayer;
  engine::Handle<EditorElement> transLayer;
  engine::Handle<EditorElement> lastLayer;
  engine::Handle<EditorElement> bottomLayer;
  engine::Handle<EditorElement> middleLayer;
  engine::Handle<EditorElement> topLayer;
  engine::Handle<EditorElement> firstLayer;
  engine::Handle<EditorElement> createrLayer;
  engine::Handle<EditorElement> areaStartLayer;
  engine::Handle<EditorElement> areaEndLayer;
  engine::Handle<EditorElement> transporterLayer;
  engine::Handle<EditorElement> catLayer;
  // The board this cell belongs to; the editor rebuilds the grid whenever its boards change.
  BoardData* data = nullptr;

  // The layer values of a code, as the editor splits it.
  struct Layers {
    int32_t last = 0;
    int32_t bottom = 0;
    int32_t middle = 0;
    int32_t top = 0;
    int32_t first = 0;
  };
  static Layers SplitCode(int32_t code);

  // Decodes a code into layers and writes the result back into the board's map.
  void SetCellElement(int32_t code);
  void SetBaseElement(int32_t value);
  void SetLastElement(int32_t value);
  void SetBottomElement(int32_t value);
  void SetMiddleElement(int32_t value);
  void SetTopElement(int32_t value);
  void SetFirstElement(int32_t value);
  // Adds the cell to a path or list, or (its own number again) removes that whole path or list.
  void SetPathElement(int32_t number);
  void SetTransElement(int32_t number);
  void SetTransporterElement(int32_t number);
  void SetCatElement(int32_t number);
  // noDataFlag 1 changes the marker only; 0 also the editor's area records.
  void SetAreaStartElement(int32_t number, int32_t noDataFlag);
  void SetAreaEndElement(int32_t number, int32_t noDataFlag);
  // Puts a spawner on the cell, or takes the one there away.
  void SetCreaterElement(int32_t kind, int32_t probability);
  void ReSetCellElement();

  // Takes a path, list or area marker off without touching the registries (the editor calls
  // these when it removes a whole path or list, or moves an area corner).
  void ClearPathMarker();
  void ClearTransMarker();
  void ClearTransporterMarker();
  void ClearCatMarker();

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  void SetPieceLayer(int32_t& value, engine::Handle<EditorElement>& layer, int32_t target,
                     std::string_view name, int order, engine::Vector3 offset);
  void ClearBaseForLayer();
  void PaintLayerValue(int32_t value);
  void PressArea(int32_t number);
  // A marker attached at the cell's centre, showing the picture; null without a factory.
  EditorElement* MakeMarker(std::string_view name, const std::optional<engine::SpriteRef>& sprite,
                            float pictureScale = 1.0f);
  static void DestroyLayer(engine::Handle<EditorElement>& layer);
  static engine::Vector3 LastLayerOffset(int32_t value);
};

}  // namespace game
