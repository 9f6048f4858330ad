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

// The dialog layer outlives the castle: a black screen the story left up when the castle went
// (a level opened while the first story was still playing) would stay over the next scene.
void PlotBlankScreenManager::OnDestroy() {
  BlankScreenDlg* dialog = BlankScreenDlg::Instance();
  if (dialog == nullptr || !dialog->gameObject().activeSelf()) return;
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->CloseDialog(DialogType::BlankScreenDlg, false, false);
  }
  dialog->Exit();
}

void PlotBlankScreenManager::StopStep() {
  isStepFinished = true;
  if (BlankScreenDlg* dialog = BlankScreenDlg::Instance()) dialog->Exit();
}

}  // namespace game
