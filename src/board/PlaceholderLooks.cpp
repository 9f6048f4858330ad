// The board's placeholder looks.
#include "board/PlaceholderLooks.h"

namespace game {

sdl::PlaceholderRules PlaceholderLooks::Rules() {
  using sdl::NameMatch;
  using sdl::PlaceholderKind;
  using sdl::PlaceholderRule;
  using Shape = sdl::PlaceholderShape;
  const auto piece = [](const char* name, sdl::PlaceholderColour colour, Shape shape) {
    return PlaceholderRule{NameMatch::Exact, name, "", PlaceholderKind::Piece, shape, colour, {}};
  };
  const auto obstacle = [](const char* keyword, sdl::PlaceholderColour colour, Shape shape) {
    return PlaceholderRule{NameMatch::Word, keyword, "", PlaceholderKind::Obstacle, shape, colour, {}};
  };
  constexpr sdl::PlaceholderColour kBombBody{38, 38, 46, 255};
  constexpr sdl::PlaceholderColour kBombRim{255, 215, 0, 255};
  return {
      // The plain colours; each has its own shape too, so they stay apart without colour.
      piece("green", {46, 184, 76, 255}, Shape::Circle),
      piece("blue", {30, 100, 235, 255}, Shape::Diamond),
      piece("cyan", {20, 210, 225, 255}, Shape::Triangle),
      piece("orange", {250, 135, 25, 255}, Shape::Hexagon),
      piece("red", {225, 30, 40, 255}, Shape::Square),
      piece("yellow", {250, 225, 20, 255}, Shape::Pentagon),
      piece("purple", {150, 55, 200, 255}, Shape::Octagon),
      // Bombs are dark with a bright rim; the row rocket ends in 2, the column rocket has no digit.
      {NameMatch::Prefix, "hengshuxiaochu", "2", PlaceholderKind::Bomb, Shape::BarHorizontal, kBombBody, kBombRim},
      {NameMatch::Prefix, "hengshuxiaochu", "", PlaceholderKind::Bomb, Shape::BarVertical, kBombBody, kBombRim},
      // The stand-by looks the bombs and special pieces wear over their hidden pictures.
      {NameMatch::Exact, "standbyhbomb", "", PlaceholderKind::Bomb, Shape::BarHorizontal, kBombBody, kBombRim},
      {NameMatch::Exact, "standbyvbomb", "", PlaceholderKind::Bomb, Shape::BarVertical, kBombBody, kBombRim},
      {NameMatch::Exact, "standbycbomb", "", PlaceholderKind::Bomb, Shape::Circle, kBombBody, kBombRim},
      {NameMatch::Exact, "dx_standbybee", "", PlaceholderKind::Bomb, Shape::Triangle, kBombBody, kBombRim},
      obstacle("standbyshell", {230, 200, 170, 255}, Shape::Hexagon),
      obstacle("standbycat", {120, 120, 130, 255}, Shape::Pentagon),
      obstacle("standbyfish", {90, 160, 230, 255}, Shape::Triangle),
      obstacle("standbytreasure", {205, 155, 40, 255}, Shape::Square),
      obstacle("standbyring", {255, 215, 0, 255}, Shape::Frame),
      {NameMatch::Contains, "bomb", "", PlaceholderKind::Bomb, Shape::Star, kBombBody, kBombRim},
      // Bottom layers (ice, grass, belts) are see-through squares, covers (bramble, honey)
      // frames, blockers in the piece layer solid squares.
      obstacle("bramble", {40, 115, 50, 255}, Shape::Frame),
      obstacle("honey", {235, 165, 25, 255}, Shape::Frame),
      obstacle("ice", {150, 210, 255, 150}, Shape::Square),
      obstacle("grass", {95, 175, 60, 150}, Shape::Square),
      obstacle("trans", {125, 125, 135, 190}, Shape::Square),
      obstacle("box", {150, 95, 45, 255}, Shape::Square),
      obstacle("cloud", {235, 235, 242, 255}, Shape::Square),
      obstacle("baoxiang", {205, 155, 40, 255}, Shape::Square),
      obstacle("baoxiangnull", {205, 155, 40, 255}, Shape::Square),
      obstacle("cbaoxiang", {150, 110, 30, 255}, Shape::Square),
      obstacle("cbaoxiangnull", {150, 110, 30, 255}, Shape::Square),
      obstacle("collect", {190, 140, 100, 255}, Shape::Square),
      obstacle("kouzi", {175, 110, 175, 255}, Shape::Square),
  };
}

}  // namespace game
