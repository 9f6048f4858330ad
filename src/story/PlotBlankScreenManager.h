// The story step that blacks the screen out for a moment (BlankScreenDlg), reported by the
// dialog at the end of its sequence.
#pragma once

#include <cstdint>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Handle.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotBlankScreenManager : public PlotStepManager, public SingletonComponent<PlotBlankScreenManager> {
 public:
  // The seconds the screen stays black after the line, as the story hands them over.
  static constexpr const char* kHoldTime = "1";

  // The castle scene's manager; null elsewhere.
  static PlotBlankScreenManager* Instance() { return Current(); }

  // Opens the black screen; the story player has set plotStep and cleared isStepFinished.
  void DealBlankScreen();
  // Both at once.
  void StartBlankScreen(int32_t currStep);
  // Takes the black screen away without a report.
  void StopStep() override;

 protected:
  void Awake() override { ClaimInstance(); }
  // Takes an unfinished black screen down with the castle.
  void OnDestroy() override;
};

}  // namespace game
