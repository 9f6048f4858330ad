// The player's lives: recovery while below the full count, the end of an unlimited-lives
// period, and the one operation by which the game adds or spends them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/app/SingletonComponent.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"

namespace game {

// Survives scene loads; a second copy destroys its own object. Main thread only.
class LifeManager : public engine::Component, public SingletonComponent<LifeManager, InstancePolicy::FirstWins> {
 public:
  static LifeManager* Instance() { return Current(); }

  // Adds lives (a negative number spends), kept within 0 and the full count; reaching the full
  // count stops the recovery clock and sends FullHeart. `isRecoverConsumeTime` restarts the
  // clock from now while lives are missing. Saves with notification and refreshes the views.
  static void AddUserLife(int32_t lifeNumber, bool isRecoverConsumeTime);

  // One frame of the service: ends an unlimited period whose time is up, else adds the lives
  // due since lifeConsumeTime (not up to full while a level is being played).
  static void UpdateLife();

  // The local clock in whole seconds since year 1, the base of lifeConsumeTime.
  static int64_t LocalSeconds();

  // A countdown of t seconds: "hh:mm" from an hour on (hours not wrapped), "mm:ss" from a
  // minute on, "00:ss" below; empty when t is 0 or less (each view shows its own word then).
  static std::string CountdownText(int64_t seconds);
  // A life timer's text: the countdown, or the word for full lives ("UI_Full") in the player's
  // language when t is 0 or less.
  static std::string TimerText(int64_t seconds);

  // The views that show lives; the castle display and the get-life dialog register them at
  // start-up. Each checks for itself whether it is on screen.
  static inline std::function<void()> refreshLifeNumberText;
  static inline std::function<void()> refreshLifeDialog;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static void RefreshViews();
};

}  // namespace game
