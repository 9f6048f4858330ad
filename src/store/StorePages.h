// The game's page in the store through the purchase facade's back-end, for the dialogs that
// send the player there.
#pragma once

namespace game {

class StorePages {
 public:
  // Opens the page through the active back-end; without a facade or back-end yet, a warning
  // and nothing else.
  static void OpenGamePage();
};

}  // namespace game
