// What every render playback of the board shares: pooled effects on the board layer handed back
// after a while, the two forms of sound, pictures by piece code, hiding and destroying pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"
#include "tween/Sequence.h"

namespace game {

class Board;
class Element;

// The playback of a render message fails when its payload is unusable: a piece already gone, an
// effect id without a pool, a board without its container.
class BoardEffects {
 public:
  // The node of the board that holds the pieces.
  static engine::Transform& BoardLayer(const Board& board);
  static engine::Transform& BoardLayer(const Element& element);
  // The referred object, or a failure naming `what`.
  template <class T>
  static T& Alive(const engine::Handle<T>& handle, const char* what) {
    T* target = handle.get();
    if (target == nullptr) Fail(what);
    return *target;
  }

  // A copy from pool `id` under `parent` (null: left under its pool's holder), active or not.
  static engine::GameObject& Take(int32_t id, engine::Transform* parent, bool isActive);
  // Goes back to its pool once `seconds` of game-scene time have passed, from the next
  // game-scene frame on; `onReturn` (may be empty) runs just before.
  static void HandBack(engine::GameObject& effect, float seconds,
                       std::function<void()> onReturn = {});
  // Take, active, at a world position, handed back after `seconds`.
  static engine::GameObject& Show(int32_t id, engine::Transform* parent, engine::Vector3 position,
                                  float seconds);
  // Whether the pools hold one with that id.
  static bool HasPool(int32_t id);

  // Played unless the same name was played less than `seconds` ago.
  static void Sound(const std::string& name, float seconds);
  // Played once, at normal speed.
  static void Sound(const std::string& name);

  // The picture of a piece code on the piece's picture; none for a code without one.
  static void ShowPicture(const Element& element, int32_t code);
  static void SetPicture(engine::GameObject& renderer, int32_t code);
  static void Hide(Element& element);
  static void Destroy(Element& element);

  // A sequence that pauses with the game (plain when there is no frame loop).
  static tween::SequencePtr NewSequence();

  [[noreturn]] static void Fail(const std::string& what);
};

}  // namespace game
