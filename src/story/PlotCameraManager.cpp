// The camera's part of a story.
#include "story/PlotCameraManager.h"

#include <algorithm>

#include "castle/scene/CameraControl.h"
#include "castle/scene/CameraHooks.h"
#include "core/log/DebugUtils.h"
#include "core/config/JsonAsset.h"
#include "core/config/MathTool.h"
#include "engine/system/Resources.h"
#include "engine/loop/Waits.h"
#include "chapter/ChapterFormat.h"

namespace game {

namespace {

// Returns a view into the caller's text without copying, so the result must not outlive that text.
// A carriage return is stripped only at the end: " 4.5\r" gives "4.5".
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

void PlotCameraManager::Awake() {
  instance = this;
  // No step is running yet. FinishStep and MoveLimit both return early on a finished step, so an
  // early report does nothing.
  isStepFinished = true;
  // If the table is absent or fails to load, cameraConfig is not filled, and StartCamera then
  // finds no row and finishes its step at once.
  if (engine::Resources::Exists(CameraConfigPath)) {
    if (auto rows = JsonAsset::LoadRecords<CameraConfigData>(CameraConfigPath)) cameraConfig = std::move(*rows);
  }
  // A controlled zoom that reaches its target ends the camera step.
  CameraHooks::SetPlotCameraFinishStep([] {
    // The instance is looked up when the hook fires rather than captured, so the hook holds no
    // pointer to a destroyed manager.
    if (PlotCameraManager* camera = PlotCameraManager::Instance()) camera->FinishStep();
  });
}

void PlotCameraManager::OnDestroy() {
  // Only the current instance clears the hook; a manager that has already been replaced must not
  // remove its successor's.
  if (instance.get() == this) CameraHooks::SetPlotCameraFinishStep({});
}

// Returns false, with no time limit started, when there is no castle camera; the caller then has
// to end the step itself.
bool PlotCameraManager::GoTo(engine::Vector3 pos, float size, float tm) {
  CameraControl* camera = CameraControl::Instance();
  if (camera == nullptr || !camera->camera3D) return false;
  camera->GoTo2DPosition(pos.x, pos.y, pos.z, size, tm);
  LimitMove(tm);
  return true;
}

// Gives the move twice its planned time plus the grace: a move of 1.5 s gets 3 s plus
// kMoveGraceSeconds. A negative time counts as zero. Raising the serial makes the limits of
// earlier moves stale.
void PlotCameraManager::LimitMove(float tm) { StartCoroutine(MoveLimit(++moveSerial_, 2 * std::max(tm, 0.0f) + kMoveGraceSeconds)); }

engine::Routine PlotCameraManager::MoveLimit(uint64_t serial, float seconds) {
  co_await engine::WaitForSeconds{seconds};
  // A different serial means a newer move has its own limit, and a finished step needs none; in
  // both cases this one must not stop the camera.
  if (serial != moveSerial_ || isStepFinished) co_return;
  // A target the camera cannot reach would hold the story for ever.
  DebugUtils::LogError(DebugType::Plot, "PlotCameraManager: the camera has not reached its target after " +
                                            std::to_string(seconds) + " s; it stops there and the step goes on");
  if (CameraControl* camera = CameraControl::Instance()) camera->StopMove();
  FinishStep();
}

// A plain move stays open until the camera hook or the time limit ends it. Following a role has no
// arrival to wait for, so that step is reported one frame later.
void PlotCameraManager::RunCameraAction(const CDCameraConfig& camConfig) {
  if (camConfig.isFollow) {
    if (CameraControl* camera = CameraControl::Instance()) camera->LockToRole(static_cast<int>(camConfig.followRole));
    StartCoroutine(FollowReport());
    return;
  }
  if (!GoTo(camConfig.pos, camConfig.size, camConfig.tm)) {
    // Nothing would ever report the end of the move: the step goes on without it.
    DebugUtils::LogError(DebugType::Plot, "PlotCameraManager: no castle camera to move; the step goes on");
    FinishStepNextFrame();
  }
}

void PlotCameraManager::StartCameraAction(const CDCameraConfig& camConfig, int32_t step) {
  BeginStep(step);
  RunCameraAction(camConfig);
}

engine::Routine PlotCameraManager::FollowReport() {
  co_await engine::NextFrame{};
  FinishStep();
}

// The hook, the time limit and the follow routine can each end a step. The first to arrive does
// so, and the check turns later ones into no-ops.
void PlotCameraManager::FinishStep() {
  if (isStepFinished) return;
  UnlockToRole();
  PlotStepManager::FinishStep();
}

void PlotCameraManager::StopStep() {
  PlotStepManager::StopStep();
  if (CameraControl* camera = CameraControl::Instance()) camera->StopMove();
}

void PlotCameraManager::LockCamera() {
  if (CameraControl* camera = CameraControl::Instance()) camera->LockCamera();
}

void PlotCameraManager::UnlockCamera() {
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockCamra();
}

void PlotCameraManager::UnlockToRole() {
  if (CameraControl* camera = CameraControl::Instance()) camera->UnlockToBrena();
}

std::optional<engine::Vector3> PlotCameraManager::ParseVector(std::string_view text) {
  text = Trimmed(text);
  // The length check comes first: it makes front() and back() valid and keeps size() - 2 from
  // wrapping round.
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return std::nullopt;
  const std::vector<std::string> parts = ChapterFormat::Split(text.substr(1, text.size() - 2), ',');
  // Exactly three numbers are required: "(1, 2.5, 3)" is read, "(1, 2)" is refused.
  if (parts.size() != 3) return std::nullopt;
  float xyz[3] = {};
  for (int i = 0; i < 3; ++i) {
    const std::optional<float> value = MathTool::ParseFloat(Trimmed(parts[static_cast<std::size_t>(i)]));
    if (!value) return std::nullopt;
    xyz[i] = *value;
  }
  return engine::Vector3{xyz[0], xyz[1], xyz[2]};
}

void PlotCameraManager::StartCamera(const std::string& cameraID, bool lockToRole, const std::string& lockToActor) {
  isLockToRole = lockToRole;
  lockActor = lockToActor;
  currCameraData.reset();
  for (const CameraConfigData& row : cameraConfig) {
    // The loop runs to the end, so the last of several rows with the same Key wins, whereas
    // GetCameraMove returns the first.
    if (row.Key == cameraID) currCameraData = row;
  }
  DealCamera(1);
}

void PlotCameraManager::DealCamera(int Step) {
  // Must be cleared before anything else, because FinishStep ignores a finished step and the early
  // exits below would then report nothing.
  isStepFinished = false;
  currStep = Step;
  if (!currCameraData) {
    FinishStep();
    return;
  }
  const CameraConfigData& row = *currCameraData;
  // A row with an empty Position moves to the origin at size 3.
  engine::Vector3 target{0, 0, 0};
  float size = 3.0f;
  if (!row.Position.empty()) {
    std::optional<engine::Vector3> pos;
    std::optional<float> parsedSize;
    // The text has two forms. Locked to a role it holds only the size, as in "4.5", and the target
    // is fixed at (1, 1, 1). Otherwise it holds both, as in "(1,2,3);4.5"; without the semicolon
    // neither value is set and the row is refused.
    if (isLockToRole) {
      pos = engine::Vector3{1, 1, 1};
      parsedSize = MathTool::ParseFloat(Trimmed(row.Position));
    } else if (const std::size_t semi = row.Position.find(';'); semi != std::string::npos) {
      pos = ParseVector(std::string_view(row.Position).substr(0, semi));
      parsedSize = MathTool::ParseFloat(Trimmed(std::string_view(row.Position).substr(semi + 1)));
    }
    if (!pos || !parsedSize) {
      DebugUtils::LogError(DebugType::Plot, "PlotCameraManager: camera row " + row.Key + " has a position \"" +
                                                row.Position + "\" that cannot be read; the camera stays");
      FinishStep();
      return;
    }
    target = *pos;
    size = *parsedSize;
  }
  CameraControl* camera = CameraControl::Instance();
  if (camera == nullptr || !camera->camera3D) {
    DebugUtils::LogError(DebugType::Plot, "PlotCameraManager: no castle camera to move; the step goes on");
    FinishStep();
    return;
  }
  camera->MoveTo2DPosition(target.x, target.y, target.z, row.MoveTime, size, row.ScaleTime);
  LimitMove(row.MoveTime);
}

void PlotCameraManager::LockToRole(const std::string& Actor) { StartCoroutine(WaitAndLock(Actor)); }

// Waits for the step to end because FinishStep releases the role lock, which would undo a lock
// taken earlier. The name is taken by value so that the coroutine owns it while suspended.
engine::Routine PlotCameraManager::WaitAndLock(std::string actor) {
  while (!isStepFinished) co_await engine::NextFrame{};
  if (CameraControl* camera = CameraControl::Instance()) camera->LockToBrena(nullptr);
  (void)actor;
}

// Only looks the row up and moves nothing. The pointer leads into cameraConfig, so it holds only
// while that list is unchanged; it is null when no Key matches. The current row is cleared either
// way.
const CameraConfigData* PlotCameraManager::GetCameraMove(const std::string& cameraID, bool lockToRole,
                                                        const std::string& lockToActor) {
  isLockToRole = lockToRole;
  lockActor = lockToActor;
  currCameraData.reset();
  for (const CameraConfigData& row : cameraConfig) {
    if (row.Key == cameraID) return &row;
  }
  return nullptr;
}

void PlotCameraManager::RunCameraActionFromString(const std::string& animData) {
  if (!animData.empty() && animData.front() == 'F') return;
  const std::vector<std::string> parts = ChapterFormat::Split(animData, ';');
  std::optional<engine::Vector3> pos = parts.size() >= 1 ? ParseVector(parts[0]) : std::nullopt;
  std::optional<float> size = parts.size() >= 2 ? MathTool::ParseFloat(Trimmed(parts[1])) : std::nullopt;
  // The time may be left out: "(1,2,3);4" moves in 0 seconds. A third part that is there but is
  // not a number makes the whole text unreadable.
  std::optional<float> tm = parts.size() >= 3 ? MathTool::ParseFloat(Trimmed(parts[2])) : std::optional<float>(0.0f);
  if (!pos || !size || !tm) {
    DebugUtils::LogError(DebugType::Plot, "PlotCameraManager: camera text \"" + animData +
                                              "\" cannot be read; the camera stays");
    FinishStep();
    return;
  }
  if (!GoTo(*pos, *size, *tm)) FinishStep();
}

engine::Vector3 PlotCameraManager::GetLockCameraPosition(const std::string& Actor) const {
  (void)Actor;
  return {1, 1, 1};
}

// Moves the camera outside the step machinery: no time limit is started and the step state is not
// touched. Without a castle camera it does nothing.
void PlotCameraManager::BuildMoveTo(engine::Vector3 position, float moveTime) {
  if (CameraControl* camera = CameraControl::Instance()) {
    camera->BuildControlMoveToPosition(position.x, position.y, position.z, moveTime);
  }
}

}  // namespace game
