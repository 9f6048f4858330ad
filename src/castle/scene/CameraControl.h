// The castle camera's one facade for stories, building and items: places the land and the
// camera when the scene starts, follows a character, and holds the camera whose screen
// coordinates give the castle's drawing order.
#pragma once

#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Camera3DManager;

class CameraControl : public engine::Component {
 public:
  static CameraControl* Instance() { return instance.get(); }
  static inline engine::Handle<CameraControl> instance;

  engine::Handle<Camera3DManager> camera3D;
  engine::Handle<engine::GameObject> landPivot;
  engine::Handle<engine::Camera> defaultCamera;
  static constexpr engine::Vector3 kCameraStartPosition{78.5f, 66.1f, -102.0f};
  engine::Vector3 cameraStartPosition = kCameraStartPosition;
  engine::Vector3 landScreenPivotPos;
  engine::Vector3 camera2DTargetPosition;
  engine::Vector3 camera3DTargetPosition;
  bool lockToRole = false;
  // The followed character's object (characters live above the castle).
  engine::Handle<engine::Transform> targetRole;
  engine::Vector3 roleStartPos;
  engine::Vector3 positionOffset;
  bool lockToBrena = false;

  void LockCamera();
  void UnlockCamra();
  void GoTo2DPosition(float x, float y, float z, float scale, float tm);
  void MoveTo2DPosition(float x, float y, float z, float moveTime, float scale, float sacleTime);
  void BuildControlMoveToPosition(float x, float y, float z, float moveTime);
  void LockToRole(int role);
  void UnlockToRole() { lockToRole = false; }
  void LockToBrena(engine::Transform* actor) { (void)actor; }
  void UnlockToBrena() { lockToBrena = false; }
  void StopMove();
  void TutorialScaleCamera(float scaleIndex, float scaleTime);
  void FinishTutorialScale();
  void RestortCameraDealyMove();
  bool JudgeClickOnUI() const;
  static bool IsPointerOverUIObject(const engine::Canvas* canvas, float x, float y);
  void SetAllCameraSize(float size);

  // Castle depth rule: lower on the screen is drawn in front; the offset k is given in orders
  // of a 720-pixel-high screen.
  static int SortingOrderAt(int pixelHeight, int k, float screenY);
  // The rule for a world point through defaultCamera (720 pixels and y 0 with none).
  static int GetSortingOrder(engine::Vector3 world, int k);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
