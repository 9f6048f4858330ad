// Static blasts of the bombs and the removal step for one cell.
#include "rules/DealElementTool.h"

namespace game {

// No blast removes anything yet: the removal lists and their handler come with the blast rules.
void DealElementTool::RemoveRow(Board&, int, int, bool, int) {}
void DealElementTool::RemoveCol(Board&, int, int, bool, int) {}
void DealElementTool::RemoveArea(Board&, int, int, int, bool) {}
void DealElementTool::RemoveColor(Board&, int, Cell&, bool, int) {}
void DealElementTool::FlyRemoveOneTarger(Board&, int, int, int, int, bool) {}

}  // namespace game
