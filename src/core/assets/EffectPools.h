// The table of pooled effects (id, template path, copies made in advance) and its registration.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/objects/Prefabs.h"

namespace game {

struct EffectPoolEntry {
  int32_t id = 0;
  std::string_view path;
  int copies = 0;
};

class EffectPools {
 public:
  // Every pool the board and its render side use, in registration order.
  static std::span<const EffectPoolEntry> Table();
  // PoolManager::Init, then one pool per entry, unless every pool is already made and its
  // holder still lives (it outlives scenes). A template path without a registered factory
  // first gets the stand-in effect (see RegisterStandIn).
  static void RegisterAll();
  // A plain stand-in for an effect template: an object named after the template with a
  // particle system whose material fades through "_TintColor" ("Effect/Eff/...") or a sprite
  // of the template's name ("Prefabs/GameScene/...").
  static void RegisterStandIn(std::string_view path);
  // Registers the effect's own look at path, over this table's stand-in but never over another
  // look (a hot-fix bundle's, say); the pools take it at their next RegisterAll.
  static void RegisterLook(std::string_view path, engine::Prefabs::Factory factory);
};

}  // namespace game
