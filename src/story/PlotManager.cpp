// The story player's static reference, and what the castle display asks of it.
#include "story/PlotManager.h"

#include "castle/CastleSceneUIManager.h"

namespace game {

void PlotManager::Awake() {
  instance = this;
  const engine::Handle<PlotManager> self(this);
  CastleSceneUIManager::SetStoryState({
      [self] { return self.get() == nullptr || self->isPlotFinish; },
      [self] { return self.get() == nullptr || self->isStepFinished; },
      {},
  });
}

void PlotManager::OnDestroy() {
  if (instance.get() == this) CastleSceneUIManager::SetStoryState({});
}

}  // namespace game
