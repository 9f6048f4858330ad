// Fixed castle scenery: orders an object's sprites (and optionally its sorting group) by the
// castle depth rule when it starts.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace engine {
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game {

class ChangeSortingIndex : public engine::Component {
 public:
  int sortIndexOffset = 0;
  bool isSortingGroup = false;
  bool isChangeSingle = false;
  engine::Handle<engine::SpriteRenderer> targetGameObject;
  engine::Handle<engine::SortingGroup> changeTarget;

  void ChangeLayer();

 protected:
  void Start() override { ChangeLayer(); }

 private:
  void Walk(engine::Transform& t);
};

}  // namespace game
