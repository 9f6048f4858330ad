// Placing the story bubble.
#include "story/PliotBubbleManager.h"

#include <cmath>

#include "castle/scene/CameraControl.h"
#include "castle/scene/Camera3DManager.h"
#include "castle/interface/CastleSceneUIManager/CastleSceneUIManager.h"
#include "core/ui/UiShapes.h"
#include "engine/render/Camera.h"
#include "engine/objects/Prefabs.h"
#include "engine/render/Screen.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "roles/RoleManager.h"
#include "story/PlotDialogManager.h"

namespace game {

namespace {

engine::Vector2 SizeOf(const engine::Transform* t) {
  const auto* rect = dynamic_cast<const engine::RectTransform*>(t);
  if (rect == nullptr) return {0, 0};
  return {rect->rect().width, rect->rect().height};
}

}  // namespace

void PliotBubbleManager::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), [](engine::Transform& parent) -> engine::GameObject& {
    engine::RectTransform& rect = UiShapes::Rect("PlotBubble", parent);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // Placed by its lower-left corner, as the clamping below measures it.
    rect.SetPivot({0.0f, 0.0f});
    rect.SetSizeDelta(kSize);
    // A speech bubble whose tail, at its lower left corner, points at the speaker's head.
    auto& body = rect.gameObject().AddComponent<engine::Image>();
    body.SetSprite(engine::Resources::LoadSprite(std::string(kPicture)));
    body.SetRaycastTarget(false);
    rect.gameObject().AddComponent<PliotBubbleManager>();
    return rect.gameObject();
  });
}

bool PliotBubbleManager::FindTarget() {
  const PlotDialogManager* dialogs = PlotDialogManager::Instance();
  const RoleManager* roles = RoleManager::Instance();
  if (dialogs == nullptr || roles == nullptr || !dialogs->currDialogData) return false;
  const auto found = roles->roleDictionary.find(static_cast<RoleType>(dialogs->currDialogData->roleType));
  if (found == roles->roleDictionary.end() || !found->second) return false;
  followTarget = found->second.get();
  roleHeight = found->second->roleHeight;
  return true;
}

void PliotBubbleManager::Start() {
  FindTarget();
  if (auto* canvas = GetComponent<engine::Canvas>()) canvas->SetSortingLayerName("UI");
  SetPosition();
}

void PliotBubbleManager::LateUpdate() { SetPosition(); }

engine::Vector2 PliotBubbleManager::CalculatePosition(engine::Vector3 startPosition, engine::Vector2 ScreenSize) {
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  return {ScreenSize.x * startPosition.x / width - ScreenSize.x / 2,
          ScreenSize.y * startPosition.y / height - ScreenSize.y / 2};
}

void PliotBubbleManager::SetPosition() {
  if (!followTarget) {
    FindTarget();
    return;
  }
  const CameraControl* control = CameraControl::Instance();
  const engine::Camera* cam =
      control != nullptr && control->camera3D ? control->camera3D->cam.get() : nullptr;
  if (cam == nullptr) return;
  const engine::Vector3 anchor = followTarget->transform().position() + engine::Vector3{0, roleHeight, 0};
  const engine::Vector3 p = cam->WorldToScreenPoint(anchor);
  const engine::Vector2 own = SizeOf(&transform());
  const engine::Vector2 whole = SizeOf(transform().parent());
  const float w = own.x, h = own.y, W = whole.x, H = whole.y;
  engine::Vector2 at = CalculatePosition(p, whole);
  float& x = at.x;
  float& y = at.y;
  if (x + w > W / 2) x = W / 2 - w; else x = std::max(x, -W / 2);
  if (y + h > H / 2) y = H / 2 - h; else y = std::max(y, -H / 2);

  if (const CastleSceneUIManager* display = CastleSceneUIManager::Instance()) {
    const engine::Camera* main = engine::Camera::main();
    const engine::Vector3 s = main != nullptr ? main->WorldToScreenPoint(anchor) : p;
    const bool across = W > 0 && H * std::fabs(s.x) / W > std::fabs(s.y);
    const auto button = [](const engine::Handle<engine::Button>& b, engine::Vector3& out) {
      if (!b || !b->gameObject().activeInHierarchy()) return false;
      out = b->transform().localPosition();
      return true;
    };
    engine::Vector3 b;
    if (button(display->taskBtn, b) && x < b.x && y < b.y) {
      if (across) y = b.y; else x = b.x;
    }
    if (button(display->glodBtn, b) && x < b.x && y + h > b.y) {
      if (across) x = b.x; else y = b.y - h;
    }
    if (button(display->scrollBtn, b) && x + w > b.x && y + h > b.y) {
      if (across) y = b.y - h; else x = b.x - w;
    }
    if (button(display->enterGameBtn, b) && x + w > b.x && y < b.y) {
      if (across) y = b.y; else x = b.x - w;
    }
  }
  transform().SetLocalPosition({x, y, p.z});
}

}  // namespace game
