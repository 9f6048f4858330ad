// Placing the story bubble.
#include "story/PliotBubbleManager.h"

#include "core/ui/UiShapes.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "roles/BubbleManager.h"
#include "roles/RoleManager.h"
#include "story/PlotDialogManager.h"

namespace game {

// The anchors sit together on the parent's centre, so the size delta is the bubble's full size,
// 120 by 90, whatever the size of the display.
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
    // The picture takes no raycasts, so a tap on the bubble reaches what lies behind it.
    body.SetRaycastTarget(false);
    rect.gameObject().AddComponent<PliotBubbleManager>();
    return rect.gameObject();
  });
}

// Looks up the role that speaks the current line. With no line, no managers or no such role it
// returns false and leaves followTarget and roleHeight as they were, so it can be called again on
// a later frame.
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

// Runs after the frame's Update calls, so the bubble follows movement made in them without lagging
// a frame.
void PliotBubbleManager::LateUpdate() { SetPosition(); }

// Searches for the speaker only while the handle is empty, and places the bubble from the next
// call on.
void PliotBubbleManager::SetPosition() {
  if (!followTarget) {
    FindTarget();
    return;
  }
  engine::Vector3 screen, mainScreen;
  // If no screen point is found for the head, the bubble keeps its last place.
  if (!BubbleManager::HeadOnScreen(*followTarget, roleHeight, screen, mainScreen)) return;
  const engine::Vector2 at = BubbleManager::Place(screen, mainScreen, BubbleManager::SizeOf(&transform()),
                                                  BubbleManager::SizeOf(transform().parent()),
                                                  BubbleManager::kStoryButtons);
  transform().SetLocalPosition({at.x, at.y, screen.z});
}

}  // namespace game
