/*
 * Carries camera settings between an action's camConfig and the panel. Load copies from the action
 * to the widgets, while the handlers write to the action from CDActionManager::Edited() and then
 * report through CDActionManager::Changed(). A place and size come in through BtnRecClicked, which
 * reads the live castle camera and passes both to Record.
 */
#include "tools/chapter/CDCamera.h"

#include <cstdio>

#include "castle/scene/Camera3DManager.h"
#include "castle/scene/CameraControl.h"
#include "chapter/ChapterFormat.h"
#include "core/config/MathTool.h"
#include "core/log/DebugUtils.h"
#include "engine/render/Camera.h"
#include "engine/system/Debug.h"
#include "tools/chapter/CDActionManager.h"
#include "tools/chapter/CDConfigManager.h"

namespace game {

namespace {

std::string SizeText(float size) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(size));
  return text;
}

}  // namespace

// The follow list is filled first because FillList selects option 0, which would overwrite the
// stored character if it ran later. The values are set without notification, so showing an action
// doesn't run the change handlers and mark it as edited.
void CDCamera::Load(CDAction& action) {
  CDConfigManager::FillList(followTarget.get(), CDConfigManager::Options(&CDConfigManager::roleTypeConfig, "RoleType"));
  const CDCameraConfig& cam = action.camConfig;
  if (engine::InputField* f = tmInput.get()) f->SetTextWithoutNotify(ChapterFormat::NumberText(cam.tm));
  if (engine::Text* t = cameraPos.get()) t->SetText(ChapterFormat::PositionText(cam.pos));
  if (engine::Text* t = cameraSize.get()) t->SetText(ChapterFormat::NumberText(cam.size));
  if (engine::Toggle* t = followToggle.get()) t->SetIsOnWithoutNotify(cam.isFollow);
  // The role table lists the characters in their own order.
  if (engine::Dropdown* d = followTarget.get()) {
    // The role's enum value serves as the list index, so the table's order has to match the enum.
    // A role past the end leaves the first option selected: with 5 options, value 5 is skipped.
    if (static_cast<int>(cam.followRole) < static_cast<int>(d->options().size())) {
      d->SetValueWithoutNotify(static_cast<int>(cam.followRole));
    }
  }
}

void CDCamera::BtnRecClicked() {
  CameraControl* control = CameraControl::Instance();
  Camera3DManager* manager = control != nullptr ? control->camera3D.get() : nullptr;
  engine::Camera* camera = manager != nullptr ? manager->cam.get() : nullptr;
  if (camera == nullptr) {
    DebugUtils::LogError(DebugType::Plot, "no castle camera to take the place from");
    return;
  }
  Record(camera->transform().position(), camera->orthographicSize());
}

// The labels change even when no action is being edited. SizeText rounds only the label to two
// decimals; camConfig keeps the full float, so 5.678 shows as "5.68" but is stored unrounded.
void CDCamera::Record(engine::Vector3 pos, float size) {
  if (engine::Text* t = cameraPos.get()) t->SetText(ChapterFormat::PositionText(pos));
  if (engine::Text* t = cameraSize.get()) t->SetText(SizeText(size));
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  action->camConfig.pos = pos;
  action->camConfig.size = size;
  CDActionManager::Changed();
}

void CDCamera::OnTimeChange(const std::string& text) {
  engine::Debug::Log("update camera time " + text);
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  // Text that doesn't parse leaves the earlier time in place, though Changed() still runs
  // afterwards.
  if (const auto value = MathTool::ParseFloat(text)) {
    action->camConfig.tm = *value;
  } else {
    engine::Debug::LogError("camera time '" + text + "' is not a number");
  }
  CDActionManager::Changed();
}

void CDCamera::OnFollowChange(bool on) {
  if (CDAction* action = CDActionManager::Edited()) action->camConfig.isFollow = on;
  CDActionManager::Changed();
}

void CDCamera::OnTargetChange(int) {
  // The character is looked up by the option's caption, not its index. A name that
  // RoleTypeFromName doesn't know leaves followRole as it was.
  const std::string name = CDConfigManager::Caption(followTarget.get());
  engine::Debug::Log("update camera time " + name);
  CDAction* action = CDActionManager::Edited();
  if (action == nullptr) return;
  if (const auto role = RoleTypeFromName(name)) {
    action->camConfig.followRole = *role;
  } else {
    engine::Debug::LogError("'" + name + "' is not a character");
  }
  CDActionManager::Changed();
}

}  // namespace game
