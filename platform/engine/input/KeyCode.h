// Keyboard keys the game reads: the letters, Escape (also the Android back key) and the left and
// right arrows.
#pragma once

namespace engine {

enum class KeyCode {
  None,
  Escape,
  A, B, C, D, E, F, G, H, I, J, K, L, M,
  N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LeftArrow, RightArrow,
};

}  // namespace engine
