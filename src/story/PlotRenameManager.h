// The story step that names the castle or the cat: opens the rename dialog and takes its
// report that the player confirmed.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotRenameManager : public PlotStepManager, public SingletonComponent<PlotRenameManager> {
 public:
  // The castle scene's manager; null elsewhere.
  static PlotRenameManager* Instance() { return Current(); }

  // Remembers the step and opens the rename dialog with `renameType` (0 castle, 1 cat).
  void StartRename(int32_t renameType, int32_t currStep);

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
