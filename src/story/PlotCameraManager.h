// The story step that moves the castle camera or makes it follow a character, the camera's
// story lock, and the legacy key moves of the camera table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/objects/Handle.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "chapter/CDCameraConfig.h"
#include "story/CameraConfigData.h"
#include "story/PlotStepManager.h"

namespace game {

class PlotCameraManager : public PlotStepManager {
 public:
  static constexpr std::string_view CameraConfigPath = "Config/Plot/CameraConfig";
  // The camera moves and then zooms, each over the move's time; a move not ended this long
  // after both (the camera held back at its limits) ends its step anyway.
  static constexpr float kMoveGraceSeconds = 1.0f;

  // The castle scene's manager; null elsewhere.
  static PlotCameraManager* Instance() { return instance.get(); }

  // The story player has set plotStep and cleared isStepFinished before this.
  void RunCameraAction(const CDCameraConfig& camConfig);
  void StartCameraAction(const CDCameraConfig& camConfig, int32_t currStep);
  // Once per move: clears the heroine lock and reports.
  void FinishStep() override;
  // Stops the camera where it is, with no report.
  void StopStep() override;
  // The player's panning and zooming are blocked while a story plays.
  void LockCamera();
  void UnlockCamera();
  // Clears the camera's old lock on the heroine.
  void UnlockToRole();

  // Legacy move by table key.
  void StartCamera(const std::string& cameraID, bool lockToRole, const std::string& lockToActor);
  void DealCamera(int Step);
  void LockToRole(const std::string& Actor);
  const CameraConfigData* GetCameraMove(const std::string& cameraID, bool lockToRole, const std::string& lockToActor);
  // "(x,y,z);size;time": a move of the camera. Malformed text logs and reports at once.
  void RunCameraActionFromString(const std::string& animData);
  engine::Vector3 GetLockCameraPosition(const std::string& Actor) const;
  void BuildMoveTo(engine::Vector3 position, float moveTime);

  // "(x,y,z)" read with '.' as the decimal point; nothing when malformed.
  static std::optional<engine::Vector3> ParseVector(std::string_view text);

  std::vector<CameraConfigData> cameraConfig;
  std::optional<CameraConfigData> currCameraData;
  bool isLockToRole = false;
  std::string lockActor;
  int currStep = 0;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The move on the castle camera; false when there is no camera to move.
  bool GoTo(engine::Vector3 pos, float size, float tm);
  engine::Routine FollowReport();
  // Starts the limit of the move just begun.
  void LimitMove(float tm);
  engine::Routine MoveLimit(uint64_t serial, float seconds);
  engine::Routine WaitAndLock(std::string actor);

  uint64_t moveSerial_ = 0;

  static inline engine::Handle<PlotCameraManager> instance;
};

}  // namespace game
