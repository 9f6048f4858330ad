// The render side's travelling messages: colour-bomb beams, collected pieces and vases flying to
// their counters, moves flying to the board, bees, pieces flying into a new bomb, skill sparks and
// the glove. They keep state over frames in game-scene update items and tween callbacks.
#pragma once

#include "tween/Easing.h"

namespace game {

struct ColorBombExplode;
struct CollectStandardElement;
struct CollectVaseElement;
struct StepToBomb;
struct SingleBeeExplod;
struct CreateOneMoveToBomb;
struct CollectSkillPower;
struct GloveMove;

// Each fails (throws) when its payload is unusable at the start; what fails later, inside an
// update item or a callback, is logged and ends only that flight.
class RenderFlights {
 public:
  // The beams; for a combination kind each beam turns its piece into that bomb on arrival.
  static void ColorBomb(const ColorBombExplode& beams);
  // A copy flies to the counter, stepping by `curve` and scaled by `curveScale` each frame, and
  // counts its target on arrival.
  static void CollectStandard(const CollectStandardElement& flight, const tween::EaseCurve& curve,
                              const tween::EaseCurve& curveScale);
  static void CollectVase(const CollectVaseElement& flight);
  static void CollectPearl(const CollectVaseElement& flight);
  static void MoveToBomb(const StepToBomb& flight);
  static void Bee(const SingleBeeExplod& bee);
  static void PieceIntoBomb(const CreateOneMoveToBomb& flight);
  static void SkillCharge(const CollectSkillPower& spark, const tween::EaseCurve& skillCollect);
  static void SkillToCell(const CollectSkillPower& spark);
  static void Glove(const GloveMove& glove);
};

}  // namespace game
