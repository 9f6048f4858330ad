// One effect pool: inactive copies of one object template, handed out and taken back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/objects/GameObject.h"
#include "engine/objects/Handle.h"

namespace game {

class OnePrefabPool {
 public:
  // How many copies an empty pool makes at once.
  static constexpr int kGrowBy = 4;

  // Makes the holder "<template name>_Collection" under `collectionObj` (a scene root when
  // empty) and `prefabForInstantiateNum` inactive copies of the template at path `prefab`.
  OnePrefabPool(int32_t name, std::string prefab, int prefabForInstantiateNum,
                engine::Handle<engine::GameObject> collectionObj);

  // The oldest free copy, shown, then made active or not; an empty pool first grows by
  // kGrowBy. Null, with a logged error, when no copy can be had (the template is missing).
  engine::GameObject* Spawn(bool isActive);
  // Takes a handed-out copy back: inactive, last in the free list, under the holder. Anything
  // this pool has not handed out is left alone.
  void DeSpawn(engine::GameObject* prefabToPool);
  bool IsHandedOut(const engine::GameObject& copy) const;

  // The template's path; copies are made through its registered factory.
  std::string Prefab;
  engine::Handle<engine::GameObject> PrefabCollection;
  engine::Handle<engine::GameObject> CollectionObj;
  int PrefabForInstantiateNum = 0;
  std::vector<engine::Handle<engine::GameObject>> PrefabDeActiveList;
  std::vector<engine::Handle<engine::GameObject>> PrefabActiveList;
  int32_t name = 0;

 private:
  void Init();
  void MakeCopies(int count);
  // The first free copy still alive, dropping the destroyed ones before it; null when none.
  engine::GameObject* TakeFree();
};

}  // namespace game
