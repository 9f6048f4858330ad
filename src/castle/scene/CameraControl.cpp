// The castle camera's facade and the follow-a-character step.
#include "castle/scene/CameraControl.h"

#include <cmath>

#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraHooks.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/record/UserDataManager.h"
#include "dialogs/DialogManagerTemp/DialogManagerTemp.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/input/Input.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "levelui/TutorialManager.h"

namespace game {

// Places the land and the camera when the scene starts, then passes requests from stories,
// tutorials and building on to Camera3DManager. While locked to a character, Update shifts the
// camera by that character's movement since the last frame. It also decides whether a touch landed
// on the interface and turns a screen height into a drawing order. The calls that forward to the
// camera do nothing when camera3D is not set.
void CameraControl::Awake() { instance = this; }

void CameraControl::OnDestroy() {
  // Another instance may have taken the slot since; only the current holder may empty it.
  if (instance.get() == this) instance = nullptr;
}

void CameraControl::Start() {
  if (landPivot.get() != nullptr) {
    // Read before the land is turned and moved below, so this is the pivot's place in the
    // untouched layout. BuildControlMoveToPosition measures its targets from it, and reading it
    // later would shift every building move.
    landScreenPivotPos = landPivot->transform().position();
    if (engine::Transform* land = landPivot->transform().parent()) {
      land->SetLocalEulerAngles({30, -45, 0});
      land->SetPosition({33.95f, 13.2f, -37.8f});
    }
  }
  if (camera3D.get() == nullptr) return;
  const UserData& record = UserDataManager::Instance().userData();
  // A saved place is used only from tutorial progress 3 on; before that the camera opens at the
  // fixed start, even if a place was stored.
  if (record.tutorialProgress <= 2 || !record.cameraSavePositioin) {
    camera3D->transform().SetPosition(cameraStartPosition);
  } else {
    const PositionInfo& saved = *record.cameraSavePositioin;
    camera3D->transform().SetPosition({saved.x, saved.y, saved.z});
  }
  camera3D->SettleInsideLimits();
}

// Turns the character's step in the world into a camera move that keeps it at the same spot on the
// screen. A step of 1 in both x and z gives across 1 and up 0; a step of -1 in x and 1 in z gives
// across 0 and up about 0.816. Height changes are ignored.
void CameraControl::Update() {
  if (!lockToRole || targetRole.get() == nullptr || camera3D.get() == nullptr) return;
  const engine::Vector3 now = targetRole->position();
  const engine::Vector3 d = now - roleStartPos;
  positionOffset = d;
  constexpr float c45 = Camera3DManager::kCos45;
  const float across = (d.x + d.z) * c45 * c45;
  const float up = (d.z - d.x) * c45 * 0.49999997f / Camera3DManager::kCos30;
  camera3D->transform().Translate({across, up, across});
  // Moved on each frame, so the next difference holds only new movement.
  roleStartPos = now;
}

void CameraControl::LockCamera() {
  if (camera3D.get() != nullptr) camera3D->isUnderPlot = true;
}

void CameraControl::UnlockCamra() {
  if (camera3D.get() != nullptr) camera3D->isUnderPlot = false;
}

void CameraControl::GoTo2DPosition(float x, float y, float z, float scale, float tm) {
  // The time and the scale change places between this signature and MoveTo's; both are floats, so
  // a mix-up would compile.
  if (camera3D.get() != nullptr) camera3D->MoveTo(x, y, z, tm, scale, false);
}

void CameraControl::MoveTo2DPosition(float x, float y, float z, float moveTime, float scale,
                                     float sacleTime) {
  (void)sacleTime;
  // Camera3DManager has one duration for both, so the zoom speed also comes from moveTime and
  // sacleTime has no effect.
  if (camera3D.get() != nullptr) camera3D->MoveTo(x, y, z, moveTime, scale, false);
}

// Carries a point of the land over to the camera: its offset from the pivot is added to the camera
// place recorded in Camera3DManager::Awake. A target 3 units along x from the pivot puts the
// camera 3 units along x from that place. The current size is passed on so the zoom stays put, and
// the final true makes the end reach BuildMoveFinish.
void CameraControl::BuildControlMoveToPosition(float x, float y, float z, float moveTime) {
  if (camera3D.get() == nullptr) return;
  camera2DTargetPosition = {x, y, z};
  camera3DTargetPosition = camera3D->camStartPosition + (camera2DTargetPosition - landScreenPivotPos);
  const float size = camera3D->cam.get() != nullptr ? camera3D->cam->orthographicSize() : 0.0f;
  camera3D->MoveTo(camera3DTargetPosition.x, camera3DTargetPosition.y, camera3DTargetPosition.z,
                   moveTime, size, true);
}

void CameraControl::LockToRole(int role) {
  // A number outside 0 to 4 skips the look-up, so a character found earlier is followed again.
  if (role >= 0 && role <= 4) targetRole = CameraHooks::FindRole(role);
  if (targetRole.get() == nullptr) {
    // No one to follow: the camera stays where the story put it.
    engine::Debug::LogWarning("CameraControl: no character " + std::to_string(role) + " to follow");
    lockToRole = false;
    return;
  }
  // Starts the difference from zero; with an old position the first Update would throw the camera
  // by the whole distance walked since.
  roleStartPos = targetRole->position();
  lockToRole = true;
}

void CameraControl::StopMove() {
  if (camera3D.get() != nullptr) camera3D->StopMove();
}

void CameraControl::TutorialScaleCamera(float scaleIndex, float scaleTime) {
  if (camera3D.get() != nullptr) camera3D->ScaleTo(scaleIndex, scaleTime);
}

void CameraControl::FinishTutorialScale() {
  if (camera3D.get() != nullptr) camera3D->FinishTutorialScale();
}

void CameraControl::RestortCameraDealyMove() {
  if (camera3D.get() != nullptr) camera3D->RestoreDelayMove();
}

// A canvas without a raycaster cannot be hit. One hit is enough, whichever element it belongs to.
bool CameraControl::IsPointerOverUIObject(const engine::Canvas* canvas, float x, float y) {
  if (canvas == nullptr) return false;
  const auto* raycaster = canvas->GetComponent<engine::GraphicRaycaster>();
  if (raycaster == nullptr) return false;
  std::vector<engine::RaycastResult> hits;
  raycaster->Raycast({x, y}, hits);
  return !hits.empty();
}

namespace {

// A display's own canvas, or the one it is drawn on (the castle display sits under "UI").
const engine::Canvas* CanvasOf(const engine::Component& owner) {
  if (const auto* own = owner.GetComponentInChildren<engine::Canvas>()) return own;
  // Climbs from the nearest parent up, so the closest canvas wins.
  for (const engine::Transform* t = owner.transform().parent(); t != nullptr; t = t->parent()) {
    if (const auto* canvas = t->gameObject().GetComponent<engine::Canvas>()) return canvas;
  }
  return nullptr;
}

}  // namespace

// Looks at the first touch only, asking the dialogs, then the castle display, then the first child
// of the tutorial; the first hit settles it. Camera3DManager uses this to tell a touch on the
// interface from one on the castle.
bool CameraControl::JudgeClickOnUI() const {
  if (engine::Input::touchCount() == 0) return false;
  const engine::Vector2 p = engine::Input::GetTouch(0).position;
  auto over = [&p](const engine::Component* owner) {
    if (owner == nullptr) return false;
    return IsPointerOverUIObject(CanvasOf(*owner), p.x, p.y);
  };
  if (over(DialogManagerTemp::Instance())) return true;
  if (over(CastleSceneUIManager::Instance())) return true;
  if (const TutorialManager* tutorial = TutorialManager::Instance()) {
    const engine::Transform& t = tutorial->transform();
    if (t.childCount() > 0) {
      const auto* canvas = t.GetChild(0)->gameObject().GetComponentInChildren<engine::Canvas>();
      if (IsPointerOverUIObject(canvas, p.x, p.y)) return true;
    }
  }
  return false;
}

// Sets the size alone; the move distances that depend on it are not worked out again here.
void CameraControl::SetAllCameraSize(float size) {
  if (camera3D.get() != nullptr && camera3D->cam.get() != nullptr) {
    camera3D->cam->SetOrthographicSize(size);
  }
}

int CameraControl::SortingOrderAt(int pixelHeight, int k, float screenY) {
  // At height 1440 with k 5 and screenY 100.25 this is 10 + (10000 - 1002) = 9008. Multiplying
  // before dividing keeps the fraction: height 1080 with k 2 gives 3, where dividing first would
  // give 2.
  return (pixelHeight * k) / 720 + (10000 - static_cast<int>(std::trunc(10 * screenY)));
}

int CameraControl::GetSortingOrder(engine::Vector3 world, int k) {
  const CameraControl* control = Instance();
  const engine::Camera* camera = control != nullptr ? control->defaultCamera.get() : nullptr;
  // The result is then simply 10000 + k.
  if (camera == nullptr) return SortingOrderAt(720, k, 0);
  return SortingOrderAt(camera->pixelHeight(), k, camera->WorldToScreenPoint(world).y);
}

}  // namespace game
