// The table-driven castle item: it takes its variant sprites or tile names from its row of the
// item table, signs in with the item registry, shows the look its scene data records (an
// always-shown effect, tile swaps, clearing), bounces when tapped and carries the item motion
// script. It sits beside an item base on the same object. Its press-and-hold path (DealPress)
// is there for a control to bind; nothing in the game starts it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "castle/items/ItemConfigData.h"
#include "engine/objects/Component.h"
#include "engine/objects/Handle.h"
#include "engine/input/MouseHandler.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/loop/Routine.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Tilemap.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class SelectItemImage;

class Item : public engine::Component, public engine::MouseHandler {
 public:
  static constexpr std::string_view kTileFolder = "Wallpaper/Tile/";
  // A bounce lifts the item this far and squeezes it this much, each way over this long.
  static constexpr float kBounceLift = 0.1f;
  static constexpr float kBounceTime = 0.2f;

  std::array<std::optional<engine::SpriteRef>, 3> imageArray;
  std::vector<std::string> iconImageArray;
  std::vector<std::string> nameArray;
  std::optional<engine::SpriteRef> ssss;
  int selectImage = -1;
  int tempSelectIndex = -1;
  int32_t itemID = 0;
  engine::Vector3 StartScale;
  int itemType = 0;
  ItemConfigData configData;
  engine::Handle<engine::PolygonCollider2D> collider;
  engine::Handle<engine::SpriteRenderer> render;
  engine::Handle<engine::Tilemap> tileMap;
  bool itemPress = false;
  // The press being released began on the castle, not on a dialog or the display over it.
  bool pressOnCastle = false;
  float pressTime = 0.7f;
  float showArrowTime = 0.3f;
  float pressTimer = 0;
  std::optional<engine::SpriteRef> defaultSprite;
  engine::Vector3 startPosition;
  engine::Vector3 mouseStartPosition;
  engine::Handle<SelectItemImage> UpArrow;

  void Showtile(int index);
  void ShowImage(int index);
  void StartAnim(const std::string& animStep);
  void StopAllAni();
  void getData(const std::vector<std::string>& imageDataArray);
  void DealPress();
  void UnlockitemDeal();
  void ShowItemImage();

  // The offset of an always-shown effect: "x*y*z" and one closing mark; nothing when malformed.
  static std::optional<engine::Vector3> ParseEffectOffset(const std::string& text);
  // Up and squeezed, then back to the rest height and scale.
  static engine::Routine Bounce(engine::Handle<engine::Transform> target, float restY, engine::Vector3 restScale);

 protected:
  void Start() override;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;

 private:
  // A tap is timed from its press (the hold that opens the choice is the item base's), so a
  // release after a hold does not bounce.
  bool tapping_ = false;
  float tapHeld_ = 0;

  bool InPlace() const;
  void HideArrow();
  void ShowArrow();
  void PlaceAlwaysShownEffect();
  engine::Routine ClearChangeControlLater();
};

}  // namespace game
