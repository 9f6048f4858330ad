// The castle's story player; here only whether a story or one of its steps is running.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class PlotManager : public engine::Component {
 public:
  // The story player of the loaded castle scene; null in the other scenes.
  static PlotManager* Instance() { return instance.get(); }

  void Awake() override;
  void OnDestroy() override;

  // True while no story plays.
  bool isPlotFinish = true;
  // True while no story step runs.
  bool isStepFinished = true;

 private:
  static inline engine::Handle<PlotManager> instance;
};

}  // namespace game
