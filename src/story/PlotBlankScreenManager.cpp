// The black screen's part of a story.
#include "story/PlotBlankScreenManager.h"

#include <string>

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "story/BlankScreenDlg.h"

namespace game {

void PlotBlankScreenManager::DealBlankScreen() {
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::BlankScreenDlg, std::string(kHoldTime), DialogType::None);
  }
}

void PlotBlankScreenManager::StartBlankScreen(int32_t currStep) {
  BeginStep(currStep);
  DealBlankScreen();
}

void PlotBlankScreenManager::StopStep() {
  isStepFinished = true;
  if (BlankScreenDlg* dialog = BlankScreenDlg::Instance()) dialog->Exit();
}

}  // namespace game
