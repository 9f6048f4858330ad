// The loading scene's loader: reloads the castle scene under a loading bar and a random
// loading text.
#pragma once

#include <cstdint>
#include <memory>

#include "core/text/LocalizationText.h"
#include "engine/loop/AsyncOperation.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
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
