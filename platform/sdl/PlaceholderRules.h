// How the front end draws a sprite that has no image: rules the game hands over (which names
// are board pieces, bombs or obstacles, in which shape and colour), tried in order. The front
// end knows no game of its own; a name no rule matches gets a muted shape from its hash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

enum class PlaceholderKind { Piece, Bomb, Obstacle, Other };

enum class PlaceholderShape {
  Circle,
  Square,
  Diamond,
  Triangle,
  Pentagon,
  Hexagon,
  Octagon,
  Star,
  BarHorizontal,
  BarVertical,
  Frame,  // a square ring: what it covers shows through
};

struct PlaceholderColour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;
};

// How a rule's keyword meets the lower-cased sprite name.
enum class NameMatch {
  Exact,
  Prefix,
  Contains,
  Word,  // starts a word of the name and ends it or is followed by its number: "ice" matches
         // "ice_1" and "green_ice", not "price"
};

struct PlaceholderRule {
  NameMatch match = NameMatch::Exact;
  std::string keyword;  // lower case
  std::string suffix;   // the name must also end so; empty: any ending
  PlaceholderKind kind = PlaceholderKind::Other;
  PlaceholderShape shape = PlaceholderShape::Square;
  // Pieces: the fill, with a white rim. Bombs: the body. Obstacles: the fill, darker for each
  // level in the name's trailing number, with a darker rim.
  PlaceholderColour colour;
  // Bombs: the rim and the label.
  PlaceholderColour accent;
};

using PlaceholderRules = std::vector<PlaceholderRule>;

}  // namespace sdl
