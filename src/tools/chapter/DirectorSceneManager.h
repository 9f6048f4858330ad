// The scene manager of a stand-alone director scene: the castle's display is its interface.
#pragma once

#include "core/app/SingletonComponent.h"
#include "dialogs/BaseSceneManager.h"

namespace game {

class DirectorSceneManager : public BaseSceneManager, public SingletonComponent<DirectorSceneManager> {
 public:
  static DirectorSceneManager* Instance() { return Current(); }
  static DirectorSceneManager* instance() { return Current(); }

  static constexpr int kFrameRate = 60;

 protected:
  void Awake() override;
  void OnDestroy() override { ReleaseInstance(); }
};

}  // namespace game
