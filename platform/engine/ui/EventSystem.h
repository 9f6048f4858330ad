// Pointer events for interface objects. Each frame it reads the engine's input (touches when
// there are any, else the mouse, whenever it moves or its button changes) and delivers down,
// up, click, enter, exit and drag events to what the pointer is over; tests may also hand it
// pointer events directly with ProcessPointer. Only canvases with a GraphicRaycaster take
// part. One event system is current: the first one enabled.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class GameObject;

enum class PointerPhase { Down, Move, Up };

class EventSystem : public Component {
 public:
  static EventSystem* current();

  // Pixels a pressed pointer must travel before a drag begins.
  int pixelDragThreshold() const { return dragThreshold_; }
  void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object and selects the new one (their select handlers are told).
  void SetSelectedGameObject(GameObject* go);

  // Every interface element under the point, the one drawn on top first.
  std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
  // Whether an interface element is under the pointer's last position (the mouse, or a
  // finger by id); false for a pointer never seen.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouse) const;

  // One pointer event at a screen point, delivered at once.
  void ProcessPointer(Vector2 screenPoint, PointerPhase phase,
                      int pointerId = PointerEventData::kMouse);
  // The pointer's state; null for a pointer never seen.
  const PointerEventData* pointer(int pointerId) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Static: a handler they run may destroy the event system.
  static void Press(const Handle<EventSystem>& self, PointerEventData& data,
                    const Handle<GameObject>& over);
  static void Release(PointerEventData& data, const Handle<GameObject>& over);
  enum class Click { Allowed, Withheld };
  static void EndPress(PointerEventData& data, Click click);
  static void Move(const Handle<EventSystem>& self, PointerEventData& data,
                   const Handle<GameObject>& over, int dragThreshold);
  static void EnterAndExit(PointerEventData& data, const Handle<GameObject>& over);
  void DeselectUnlessSelectedBy(GameObject* over);

  std::map<int, std::shared_ptr<PointerEventData>> pointers_;
  Handle<GameObject> selected_;
  bool selecting_ = false;
  int dragThreshold_ = 10;
  Vector2 lastMouse_;  // the engine's mouse position when last read
};

}  // namespace engine
