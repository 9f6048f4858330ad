// What a hit does to each obstacle, and the damage a removed piece does beside it.
#include "rules/ProcessTool.h"

namespace game {

void ProcessTool::ProcessBramble(Board&, Element*) {}
void ProcessTool::ProcessHoney(Board&, Element*) {}
void ProcessTool::ProcessIce(Board&, Element*) {}
void ProcessTool::ProcessGrass(Board&, Cell&) {}
void ProcessTool::ProcessShell(Board&, Element*) {}
void ProcessTool::ProcessJewel(Board&, Cell&) {}
void ProcessTool::ProcessFish(Board&, Cell&) {}
void ProcessTool::ProcessCat(Board&, Cell&) {}
void ProcessTool::ProcessBox(Board&, Element*) {}
void ProcessTool::ProcessButton(Board&, Element*) {}
void ProcessTool::ProcessTreasure(Board&, Element*) {}
void ProcessTool::ProcessNullTreasure(Board&, Element*) {}
void ProcessTool::ProcessWhiteCloud(Board&, Element*) {}
void ProcessTool::ProcessBlackCloud(Board&, Element*) {}
void ProcessTool::ProcessRound(Board&, Cell&, const std::optional<BombInfo>&) {}

}  // namespace game
