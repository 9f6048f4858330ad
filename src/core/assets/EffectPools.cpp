// The table of pooled effects and its registration.
#include "core/assets/EffectPools.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "core/assets/PoolManager.h"
#include "engine/objects/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/objects/Prefabs.h"
#include "engine/system/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/objects/Transform.h"

namespace game {

namespace {

constexpr std::string_view kBoardMarkerPrefix = "Prefabs/GameScene/";

// Each entry is the pool id, the template path and the number of copies made up front. Ids must be
// unique because they key PoolScriptsDic, but paths may repeat: DX_Board1 serves 31, 52 and 62,
// each with its own pool. The rows are not sorted by id, so find an entry by comparing ids, not by
// a binary search.
constexpr std::array kTable = std::to_array<EffectPoolEntry>({
    {1, "Effect/Eff/DX/DX_Green", 5},
    {2, "Effect/Eff/DX/DX_Blue", 5},
    {3, "Effect/Eff/DX/Dx_Cyan", 5},
    {4, "Effect/Eff/DX/DX_Orange", 5},
    {5, "Effect/Eff/DX/DX_Red", 5},
    {6, "Effect/Eff/DX/DX_Yellow", 5},
    {7, "Effect/Eff/DX/DX_Purple", 5},
    {21, "Effect/Eff/DX/DX_jianguo", 2},
    {23, "Effect/Eff/DX/DX_Butterfly", 2},
    {31, "Effect/Eff/DX/DX_Board1", 2},
    {32, "Effect/Eff/DX/DX_Board2", 2},
    {33, "Effect/Eff/DX/DX_Board3", 2},
    {34, "Effect/Eff/DX/DX_Board4", 2},
    {35, "Effect/Eff/DX/DX_Board5", 2},
    {41, "Effect/Eff/DX/DX_CloudX", 2},
    {42, "Effect/Eff/DX/DX_DCloudX2", 2},
    {51, "Effect/Eff/DX/DX_shoushihe", 2},
    {52, "Effect/Eff/DX/DX_Board1", 2},
    {61, "Effect/Eff/DX/DX_shoushihe", 2},
    {62, "Effect/Eff/DX/DX_Board1", 2},
    {71, "Effect/Eff/DX/DX_niukou", 2},
    {72, "Effect/Eff/DX/DX_niukou1", 2},
    {73, "Effect/Eff/DX/DX_niukou2", 2},
    {74, "Effect/Eff/DX/DX_niukou3", 2},
    {100, "Effect/Eff/DX/DX_Ice", 2},
    {200, "Effect/Eff/DX/DX_Ice2", 2},
    {300, "Effect/Eff/DX/DX_Ice3", 2},
    {301, "Effect/Eff/DX/Trans1", 2},
    {302, "Effect/Eff/DX/Trans2", 2},
    {303, "Effect/Eff/DX/Trans1", 2},
    {304, "Effect/Eff/DX/Trans2", 2},
    {600, "Effect/Eff/DX/DX_Grass", 2},
    {10000, "Effect/Eff/DX/DX_Thorns1", 2},
    {11000, "Effect/Eff/DX/DX_Thorns2", 2},
    {20000, "Effect/Eff/DX/DX_Honey", 2},
    {40000001, "Effect/Eff/DX/DX_DCloudM", 2},
    {40000002, "Effect/Eff/DX/DX_DCloudM2", 2},
    {40000003, "Effect/Eff/DX/DX_DCloudS", 2},
    {40000010, "Effect/Eff/DX/DX_niukouf", 2},
    {50000000, "Effect/Eff/DX/DX_Tap", 2},
    {50000001, "Effect/Eff/DX/DX_MoveE", 2},
    {50000002, "Effect/Eff/DX/DX_StandbyBee_F", 2},
    {50000004, "Effect/Eff/DX/DX_Mix", 2},
    {50000012, "Effect/Eff/DX/DX_TriggerBomb5", 2},
    {50000013, "Effect/Eff/DX/DX_TriggerRainbow1", 2},
    {50000014, "Effect/Eff/DX/DX_TriggerRocket2", 2},
    {50000015, "Effect/Eff/DX/DX_TriggerRocket1", 2},
    {50000016, "Effect/Eff/DX/DX_TriggerBomb7", 2},
    {50000017, "Effect/Eff/DX/DX_DoubleCrown", 2},
    {50000018, "Effect/Eff/DX/DX_ComboBees", 2},
    {50000019, "Effect/Eff/DX/DX_zhadan_hengshuxiao", 2},
    {50000020, "Effect/Eff/DX/DX_point_shang", 2},
    {50000021, "Effect/Eff/DX/DX_point_xia", 2},
    {50000022, "Effect/Eff/DX/DX_point_zuo", 2},
    {50000023, "Effect/Eff/DX/DX_point_you", 2},
    {50000024, "Effect/Eff/DX/DX_TriggerRainbow2f3", 2},
    {50000025, "Effect/Eff/DX/DX_TriggerRainbow3", 2},
    {50000026, "Effect/Eff/DX/DX_TriggerRainbow_bao", 2},
    {50000029, "Effect/Eff/DX/DX_MToB", 2},
    {50000030, "Effect/Eff/DX/DX_MToB2", 2},
    {50000032, "Effect/Eff/DX/DX_BeeFly", 2},
    {50000033, "Effect/Eff/DX/DX_BeeHit", 2},
    {50000036, "Effect/Eff/DX/DX_mifeng_hsx_3jizhong", 2},
    {50000037, "Effect/Eff/DX/DX_mifeng_hsx_1fashe", 2},
    {50000038, "Effect/Eff/DX/DX_mifeng_hsx_2fei", 2},
    {50000039, "Effect/Eff/DX/DX_mifeng_TNT_3jizhong", 2},
    {50000040, "Effect/Eff/DX/DX_mifeng_TNT_1fashe", 2},
    {50000041, "Effect/Eff/DX/DX_mifeng_TNT_2fei", 2},
    {50000003, "Effect/Eff/DX/StandbyBomb", 4},
    {50000005, "Effect/Eff/DX/StandbyHBomb", 4},
    {50000006, "Effect/Eff/DX/StandbyVBomb", 4},
    {50000007, "Effect/Eff/DX/StandbyTreasure", 4},
    {50000008, "Effect/Eff/DX/StandByPearl", 4},
    {50000027, "Effect/Eff/DX/StandbyRing", 4},
    {50000028, "Effect/Eff/DX/DX_StandbyBee", 4},
    {50000034, "Effect/Eff/DX/StandbyCBomb", 4},
    {50000035, "Effect/Eff/DX/StandbyShell", 4},
    {50000045, "Effect/Eff/DX/DX_Portal", 4},
    {50000042, "Effect/Eff/DX/DX_ruzhanqian", 3},
    {50000080, "Effect/Eff/DX/StandbyCat", 1},
    {50000081, "Effect/Eff/DX/StandbyFish", 1},
    {50000009, "Effect/Eff/UI/eff_ui_jinbi", 10},
    {50000010, "Effect/Eff/UI/eff_ui_jinbi2", 30},
    {50000011, "Effect/Eff/UI/eff_ui_juanzoutuowei", 2},
    {50000047, "Effect/Eff/UI/eff_ui_jinengshouji_bai", 4},
    {50000043, "Effect/Eff/UI/eff_ui_s_cuizi", 1},
    {50000044, "Effect/Eff/UI/eff_ui_saozi", 1},
    {50000046, "Effect/Eff/UI/Glove", 1},
    {50000031, "Prefabs/GameScene/reshuffle", 4},
    {50000048, "Prefabs/GameScene/U_Line", 4},
    {50000049, "Prefabs/GameScene/U_Line_N", 4},
    {50000050, "Prefabs/GameScene/L_Line", 4},
    {50000051, "Prefabs/GameScene/L_Line_N", 4},
    {50000052, "Prefabs/GameScene/R_Line", 4},
    {50000053, "Prefabs/GameScene/R_Line_N", 4},
    {50000054, "Prefabs/GameScene/D_Line", 4},
    {50000055, "Prefabs/GameScene/D_Line_N", 4},
    {50000056, "Prefabs/GameScene/LU", 4},
    {50000057, "Prefabs/GameScene/LU_N", 4},
    {50000058, "Prefabs/GameScene/RU", 4},
    {50000059, "Prefabs/GameScene/RU_N", 4},
    {50000060, "Prefabs/GameScene/LD", 4},
    {50000061, "Prefabs/GameScene/LD_N", 4},
    {50000062, "Prefabs/GameScene/RD", 4},
    {50000063, "Prefabs/GameScene/RD_N", 4},
    {50000064, "Prefabs/GameScene/U_SLine1", 4},
    {50000065, "Prefabs/GameScene/U_SLine2", 4},
    {50000066, "Prefabs/GameScene/L_SLine1", 4},
    {50000067, "Prefabs/GameScene/L_SLine2", 4},
    {50000068, "Prefabs/GameScene/R_SLine1", 4},
    {50000069, "Prefabs/GameScene/R_SLine2", 4},
    {50000070, "Prefabs/GameScene/D_SLine1", 4},
    {50000071, "Prefabs/GameScene/D_SLine2", 4},
    {50000072, "Prefabs/GameScene/U_SLine1_N", 4},
    {50000073, "Prefabs/GameScene/U_SLine2_N", 4},
    {50000074, "Prefabs/GameScene/L_SLine1_N", 4},
    {50000075, "Prefabs/GameScene/L_SLine2_N", 4},
    {50000076, "Prefabs/GameScene/R_SLine1_N", 4},
    {50000077, "Prefabs/GameScene/R_SLine2_N", 4},
    {50000078, "Prefabs/GameScene/D_SLine1_N", 4},
    {50000079, "Prefabs/GameScene/D_SLine2_N", 4},});

// The templates RegisterStandIn made; a template registered over one of them is its own.
struct StandIns {
  // Guards both sets. It is not recursive, so code holding it must not call NoteStandIn or
  // RegisterLook.
  std::mutex mutex;
  std::set<std::string, std::less<>> paths;
  // Stand-ins replaced by a look since the pools were made: their copies are made again.
  std::set<std::string, std::less<>> replaced;
};

StandIns& StandInPaths() {
  // A function-local static is built on first use, so registrations made while other statics are
  // being initialised still find it ready.
  static StandIns standIns;
  return standIns;
}

void NoteStandIn(std::string_view path) {
  StandIns& s = StandInPaths();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.paths.emplace(path);
}

// The pools were made at start-up, before the game scene registered the pieces' looks over
// their stand-ins: those pools' copies are stand-ins and would draw nothing.
void RemakeReplaced(PoolManager& pools) {
  std::set<std::string, std::less<>> replaced;
  {
    StandIns& s = StandInPaths();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The swap takes the notes and empties the shared set in one step, so each replacement is
    // handled once and the slow work below runs without the lock.
    replaced.swap(s.replaced);
  }
  // The whole table is walked instead of the noted paths, because one path can feed several pools:
  // a new look for DX_shoushihe remakes both 51 and 61.
  for (const EffectPoolEntry& entry : kTable) {
    if (!replaced.contains(entry.path)) continue;
    const auto pool = pools.PoolScriptsDic.find(entry.id);
    if (pool != pools.PoolScriptsDic.end()) {
      // The old holder goes first, and its copies with it, since erasing the dictionary entry
      // would lose the way to reach it. The handle is empty if the holder is gone already.
      if (engine::GameObject* old = pool->second->PrefabCollection.get()) engine::Object::Destroy(old);
      pools.PoolScriptsDic.erase(pool);
    }
    // Runs after the erase so that the id is free, and also when no pool was found, so the entry
    // ends up with one either way.
    pools.AddObjPool(entry.id, std::string(entry.path), entry.copies);
  }
}

std::string LastPart(std::string_view path) {
  const auto slash = path.find_last_of('/');
  // "Effect/Eff/UI/Glove" gives "Glove"; a path without a slash comes back whole.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// The view points into a constexpr table with static storage, so callers may keep it for the whole
// run.
std::span<const EffectPoolEntry> EffectPools::Table() { return kTable; }

void EffectPools::RegisterAll() {
  PoolManager& pools = PoolManager::Ins();
  // The copies live under a holder that outlives scenes, so each level after the first finds
  // its pools made; making them again would cost most of a level build and leave the old
  // holder and its copies behind.
  const bool made = pools.poolObjParent && std::all_of(kTable.begin(), kTable.end(), [&pools](const EffectPoolEntry& entry) {
    return pools.PoolScriptsDic.contains(entry.id);
  });
  if (made) {
    RemakeReplaced(pools);
    return;
  }
  {
    StandIns& s = StandInPaths();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A full build takes whatever templates are registered now, so earlier notes are settled by
    // it; left in place, they would make the next call rebuild those pools for nothing.
    s.replaced.clear();
  }
  pools.Init();
  for (const EffectPoolEntry& entry : kTable) {
    // Must come before AddObjPool, which is given just the path and so relies on a template being
    // there. A look registered earlier is kept, and for a repeated path the second entry finds the
    // template of the first.
    if (!engine::Prefabs::Exists(entry.path)) RegisterStandIn(entry.path);
    pools.AddObjPool(entry.id, std::string(entry.path), entry.copies);
  }
}

void EffectPools::RegisterLook(std::string_view path, engine::Prefabs::Factory factory) {
  StandIns& s = StandInPaths();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto standIn = s.paths.find(path);
    // Worked out before the erase below, which invalidates the iterator.
    const bool wasStandIn = standIn != s.paths.end();
    if (engine::Prefabs::Exists(path) && !wasStandIn) return;
    if (wasStandIn) {
      s.paths.erase(standIn);
      // For "Prefabs/GameScene/LU" this note makes the next RegisterAll destroy the holder of pool
      // 50000056 and make its 4 copies again from the look.
      s.replaced.emplace(path);
    }
  }
  // Outside the lock, and after the early return, so the factory is moved from only when it is
  // going to be used.
  engine::Prefabs::Register(std::string(path), std::move(factory));
}

void EffectPools::RegisterStandIn(std::string_view path) {
  NoteStandIn(path);
  const std::string name = LastPart(path);
  if (path.starts_with(kBoardMarkerPrefix)) {
    // The name is captured by value because the factory runs later, when the characters behind the
    // path view may be gone.
    engine::Prefabs::Register(std::string(path), [name](engine::Transform& parent) -> engine::GameObject& {
      engine::GameObject& go = engine::GameObject::Create(name, &parent);
      // The sprite is looked up by the last path part, so "Prefabs/GameScene/U_Line" asks for
      // "U_Line", at the time a copy is made and not at registration.
      go.AddComponent<engine::SpriteRenderer>().SetSprite(engine::Resources::LoadSprite(name));
      return go;
    });
    return;
  }
  engine::Prefabs::Register(std::string(path), [name](engine::Transform& parent) -> engine::GameObject& {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    auto& system = go.AddComponent<engine::ParticleSystem>();
    // Without looping the system plays out by itself, so a copy taken from the pool behaves like a
    // one-second effect instead of running on.
    system.main().loop = false;
    system.main().duration = 1.0f;
    system.main().startLifetime = 1.0f;
    go.AddComponent<engine::ParticleSystemRenderer>().AddMaterial(name).DeclareColor(
        "_TintColor", engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    return go;
  });
}

}  // namespace game
