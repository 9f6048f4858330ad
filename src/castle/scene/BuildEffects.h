// The effect templates the item table names for a build: a dust cloud that settles and is gone
// (a particle effect with its end timer), and the sparkle of a staged build that plays once and
// stays lit where it was placed. A group piece's dust also carries the piece's chosen look.
#pragma once

#include <memory>
#include <string_view>

namespace engine {
class AnimatorController;
}

namespace game {

class BuildEffects {
 public:
  static constexpr std::string_view kDustPath = "Effect/Eff/Castle/eff_build_dust";
  static constexpr std::string_view kStagePath = "Effect/Eff/Castle/eff_build_stage";
  // What a single-effect group piece builds its copy from (its look and the dust).
  static constexpr std::string_view kPieceDustPath = "Effect/Eff/Castle/eff_build_piece";
  // How long the dust hangs, and the sparkle plays.
  static constexpr float kDustTime = 0.8f;
  static constexpr float kStageTime = 1.0f;

  static void Register();
  // An effect's animator plan: one state that plays `length` seconds once.
  static std::shared_ptr<const engine::AnimatorController> OneState(const char* name, float length);
};

}  // namespace game
