// The legacy social screens' templates: the inbox, the connect dialogs, the ask-for-life and
// record-choice dialogs, and the rows of ItemCollect 2, 3 and 4.
#pragma once

namespace game {

class LegacySocialScreens {
 public:
  // After DialogPrefabs::Register, over the empty panels of these kinds.
  static void RegisterPrefabs();
};

}  // namespace game
