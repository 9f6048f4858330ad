// The story step that names the castle or the cat.
#include "story/PlotRenameManager.h"

#include <any>

#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"

namespace game {

void PlotRenameManager::Awake() { instance = this; }

void PlotRenameManager::Start() { isStepFinished = true; }

void PlotRenameManager::StartRename(int32_t renameType, int32_t currStep) {
  BeginStep(currStep);
  if (DialogManagerTemp* manager = DialogManagerTemp::Instance()) {
    manager->ShowDialog(DialogType::RenameDlg, renameType, DialogType::None);
  }
}

}  // namespace game
