// One building step of a story at a time: waits for the camera when the item asks for it,
// opens the item's variant choice and, once the player confirms, lets the item finish.
#pragma once

#include <string_view>
#include <vector>

#include "castle/items/BuildConfigData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"

namespace engine {
class Transform;
}

namespace game {

class ItemAnim;

class BuildManager : public engine::Component {
 public:
  static constexpr std::string_view kBuildConfigPath = "Config/Plot/BuildConfig";
  // A camera that never reports its building move gives up after this long.
  static constexpr float kCameraWaitLimit = 10.0f;

  static BuildManager* Instance() { return instance.get(); }
  static inline engine::Handle<BuildManager> instance;

  std::vector<BuildConfigData> buildConfig;
  engine::Handle<ItemAnim> currItemSelect;
  bool isStepFinished = true;
  bool isCameraMoveFinish = false;
  bool isSelectStepFinish = false;

  void StartBuild(engine::Transform& tempTransform);
  void MoveFinish();
  void SelectFinish();
  void FinishStep();
  // The item ID of the last row with the build ID written in idText, or -1.
  int GetAnimItemInfo(std::string_view idText) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void DealBuild();
  engine::Routine RunBuild();
};

}  // namespace game
