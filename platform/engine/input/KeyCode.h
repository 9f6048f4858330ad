// Keyboard keys the game reads: the letters and Escape, which is also the Android back key.
#pragma once

namespace engine {

enum class KeyCode {
  None,
  Escape,
  A, B, C, D, E, F, G, H, I, J, K, L, M,
  N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
};

}  // namespace engine
