// The loading scene's loader: reloads the castle scene under a loading bar and a random
// loading text.
#pragma once

#include <cstdint>
#include <memory>

#include "core/LocalizationText.h"
#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/Slider.h"

namespace game {

class ReloadCastleScene : public engine::Component {
 public:
  static constexpr const char* kCastleScenePath = "_Scenes/CastleScene";

  engine::Handle<LocalizationText> loadingText;
  // 0..1.
  engine::Handle<engine::Slider> loadingBar;
  std::shared_ptr<engine::AsyncOperation> asyncMainScene;
  int32_t _resTotal = 26;
  int32_t _resCount = 0;

 protected:
  void Start() override;

 private:
  engine::Routine LoadCastle();
};

}  // namespace game
