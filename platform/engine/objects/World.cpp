// Lifecycle rules. Hooks may create, activate or destroy anything, so every walk works on
// handles taken beforehand and checks them again before each call.
#include "engine/objects/World.h"

#include <algorithm>
#include <iterator>

#include "engine/objects/Component.h"
#include "engine/system/Debug.h"
#include "engine/objects/GameObject.h"
#include "engine/loop/RoutineScheduler.h"
#include "engine/objects/Scene.h"
#include "engine/objects/Transform.h"

namespace engine {
namespace {

// Owns the scenes, and through them the object trees, and takes components through Awake,
// OnEnable, Start, OnDisable and OnDestroy. A change of activity or parent goes through
// RefreshActive to Reconcile, which compares what the state calls for with what was already
// delivered. Enabling puts a component on the pass lists and queues its Start; Update, LateUpdate
// and OnGUI wait until RunStarts has delivered that. Destroys happen at once or are queued for
// RunDeferredDestroys, and Compact later drops the entries left behind. Hooks run through Guard,
// so one that throws doesn't end the walk.
constexpr const char* kStartSceneName = "Untitled";
constexpr const char* kKeptSceneName = "DontDestroyOnLoad";

}  // namespace

std::vector<Handle<Component>> World::ComponentsOf(GameObject& go) {
  std::vector<Handle<Component>> out;
  out.reserve(go.components_.size());
  for (const auto& c : go.components_) {
    if (c->alive()) out.emplace_back(c.get());
  }
  return out;
}

World& World::Get() {
  static World world;
  return world;
}

// Clear also makes the two starting scenes, so active_ and kept_ are set from the beginning.
World::World() { Clear(); }

Scene& World::activeScene() { return *active_; }

Scene& World::keptScene() { return *kept_; }

std::vector<Scene*> World::loadedScenes() { return {active_, kept_}; }

// The old scene stays active while its objects are destroyed, and it stays in scenes_ until Clear,
// so pointers to it remain valid. The limit on rounds keeps a hook that makes a new root each time
// from holding up the load forever.
Scene& World::BeginScene(const std::string& name) {
  Scene* old = active_;
  // Hooks of the leaving objects may create new roots there; those go too.
  for (int round = 0; round < 8 && !old->roots_.empty(); ++round) {
    std::vector<Handle<GameObject>> roots;
    for (auto& r : old->roots_) roots.emplace_back(r.get());
    for (auto& h : roots) {
      if (h) DestroyNow(*h);
    }
  }
  old->loaded_ = false;
  scenes_.push_back(std::make_unique<Scene>(name));
  active_ = scenes_.back().get();
  return *active_;
}

void World::AddRoot(std::unique_ptr<GameObject> go, Scene& scene) {
  go->parent_ = nullptr;
  go->scene_ = &scene;
  scene.roots_.push_back(std::move(go));
}

// Only roots carry a scene pointer; Detach clears it and AddRoot sets it. So the parent has to be
// tested first.
std::vector<std::unique_ptr<GameObject>>& World::SiblingsOf(GameObject& go) {
  if (go.parent_ != nullptr) return go.parent_->children_;
  return go.scene_->roots_;
}

// Ownership passes to out, which keeps the object alive while it is in no list. Until it is
// attached again it has neither parent nor scene, and SiblingsOf must not be called on it.
void World::Detach(GameObject& go, std::unique_ptr<GameObject>& out) {
  auto& siblings = SiblingsOf(go);
  // From the back: what leaves is most often what came last (a template's holder, a new copy).
  const auto found = std::find_if(siblings.rbegin(), siblings.rend(),
                                  [&](const auto& p) { return p.get() == &go; });
  // A reverse iterator's base() points one element further on, hence the step with next before it.
  const auto it = std::next(found).base();
  out = std::move(*it);
  siblings.erase(it);
  go.parent_ = nullptr;
  go.scene_ = nullptr;
}

void World::Reattach(GameObject& go, GameObject* newParent, Scene* rootScene) {
  std::unique_ptr<GameObject> owned;
  Detach(go, owned);
  if (newParent != nullptr) {
    go.parent_ = newParent;
    newParent->children_.push_back(std::move(owned));
  } else {
    AddRoot(std::move(owned), *rootScene);
  }
  // Comes last, because the hooks it runs must find the object in its new place, and the active
  // state depends on the new parent.
  RefreshActive(go);
}

void World::KeepAcrossLoads(Object& obj) {
  GameObject* go = dynamic_cast<GameObject*>(&obj);
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(&obj)) go = &c->gameObject();
  }
  if (go == nullptr || go->destroying_) return;
  if (go->parent_ != nullptr) {
    Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root "
                      "GameObjects ('" + go->name() + "' has a parent).");
    return;
  }
  if (go->scene_ == kept_) return;
  std::unique_ptr<GameObject> owned;
  Detach(*go, owned);
  // No RefreshActive is needed: the object is a root before and after, and the scene has no part
  // in its active state.
  AddRoot(std::move(owned), *kept_);
}

void World::Register(Component& c) {
  // Orders only ever grow, and Clear doesn't restart them. The pass lists are sorted by them, and
  // RunPass uses them to tell newcomers apart.
  c.order_ = nextOrder_++;
  registry_.push_back({&c, c.life()});
}

void World::List(Component& c) {
  for (int p = 0; p < kPassCount; ++p) {
    const auto bit = static_cast<uint8_t>(1u << p);
    // A component disabled and enabled again before a sweep still has its old entry; a second one
    // would run its hook twice per pass.
    if ((c.passesListed_ & bit) != 0) continue;
    // The simulation pass goes by a flag on the component. The other hooks are presumed present
    // until their empty default has run once and reported through NoteEmptyHook.
    const bool has = static_cast<Pass>(p) == Pass::Simulate ? c.simulated_ : (c.passesEmpty_ & bit) == 0;
    if (!has) continue;
    c.passesListed_ |= bit;
    PassList& list = passes_[p];
    Listed entry{c.order_, &c, c.life()};
    // The usual case of a new component, whose order is the highest so far. Appending moves no
    // entry, so inserts stays as it is.
    if (list.entries.empty() || list.entries.back().order < c.order_) {
      list.entries.push_back(std::move(entry));
      continue;
    }
    // Re-enabled after it left the list: back to its place in the order.
    auto at = std::lower_bound(list.entries.begin(), list.entries.end(), c.order_,
                               [](const Listed& e, uint64_t order) { return e.order < order; });
    // With orders 1, 4, 9 in the list, order 6 goes in before 9.
    list.entries.insert(at, std::move(entry));
    ++list.inserts;
  }
}

// The entry stays listed until the next sweep, so later calls are expected and return at the first
// test.
void World::NoteEmptyHook(Component& c, Pass pass) {
  const int p = static_cast<int>(pass);
  const auto bit = static_cast<uint8_t>(1u << p);
  if ((c.passesEmpty_ & bit) != 0) return;
  c.passesEmpty_ |= bit;
  if ((c.passesListed_ & bit) != 0) ++passes_[p].stale;
}

// Counts may run high, as a component that is enabled again isn't subtracted. They only decide
// when Compact sweeps; the sweep itself checks each entry.
void World::NoteLeaving(Component& c) {
  for (int p = 0; p < kPassCount; ++p) {
    if ((c.passesListed_ & (1u << p)) != 0) ++passes_[p].stale;
  }
}

// Can be called after any change of state, since it delivers only the difference. The transform is
// left out, as it takes no hooks.
void World::Reconcile(Component& c) {
  if (!c.alive() || c.destroying_) return;
  GameObject& go = *c.gameObject_;
  if (go.destroying_ || &c == go.transform_) return;
  Handle<Component> self(c);
  if (!c.awake_ && go.activeInHierarchy_) {
    // Set before the hook, so that a nested Reconcile from within Awake doesn't wake the component
    // again.
    c.awake_ = true;
    Guard([&] { c.Awake(); });
    // The handle is tested first: Awake may have destroyed the component, and then c must not be
    // read.
    if (!self || c.destroying_) return;
  }
  // Worked out after Awake, which may have disabled the component or deactivated its object.
  const bool want = c.awake_ && c.enabled_ && go.activeInHierarchy_ && !go.destroying_;
  if (want && !c.enabledDelivered_) {
    c.enabledDelivered_ = true;
    List(c);
    // Queued on each enable until Start has run. RunStarts drops components that are disabled at
    // that moment, and this brings them back.
    if (!c.started_) pendingStart_.push_back(self);
    Guard([&] { c.OnEnable(); });
  } else if (!want) {
    DeliverDisable(c);
  }
}

void World::DeliverDisable(Component& c) {
  // Pairs the hooks: a component that hasn't had OnEnable gets no OnDisable.
  if (!c.enabledDelivered_) return;
  c.enabledDelivered_ = false;
  NoteLeaving(c);
  Guard([&] { c.OnDisable(); });
}

// Both destroy paths: no routine of a dying component may run again, and it hears OnDisable
// before any OnDestroy of its tree.
void World::BeginDestroy(Component& c) {
  // Set first, because Reconcile refuses a component with this flag, so its own OnDisable can't
  // bring it back to life.
  c.destroying_ = true;
  RoutineScheduler::Get().StopAll(c);
  DeliverDisable(c);
}

void World::DeliverDestroy(Component& c) {
  // A component that was never awake, say on an object that was never active, gets no OnDestroy.
  if (!c.awake_ || c.destroyDelivered_) return;
  c.destroyDelivered_ = true;
  Guard([&] { c.OnDestroy(); });
}

// Works in two steps: first the flags of the whole subtree, then the hooks, parents before
// children. A hook therefore sees the final state of every object in the tree, not a half-updated
// one.
void World::RefreshActive(GameObject& go) {
  std::vector<Handle<GameObject>> changed;
  changed.reserve(go.children_.size() + 1);
  auto update = [&](auto&& self, GameObject& o) -> void {
    const bool parentActive = o.parent_ == nullptr || o.parent_->activeInHierarchy_;
    const bool now = o.activeSelf_ && parentActive;
    // A child's state depends on its parent's, so below an unchanged object nothing can change and
    // the walk stops.
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    changed.emplace_back(&o);
    for (auto& child : o.children_) self(self, *child);
  };
  update(update, go);
  for (auto& h : changed) {
    if (!h) continue;
    GameObject& o = *h;
    // Most objects in a tree hold only their transform, which takes no hooks.
    if (o.components_.size() == 1) {
      if (!o.activeInHierarchy_) RoutineScheduler::Get().StopAll(*o.components_.front());
      continue;
    }
    auto components = ComponentsOf(o);
    if (!o.activeInHierarchy_) {
      for (auto& c : components) {
        // All routines of the object stop before the first OnDisable runs.
        if (c) RoutineScheduler::Get().StopAll(*c);
      }
    }
    for (auto& c : components) {
      // Reconcile reads the state as it is now, so if an earlier hook switched the object back, no
      // outdated hook is delivered.
      if (c) Reconcile(*c);
    }
  }
}

void World::QueueDestroy(Object& obj) {
  // One place in the queue per object, however often it is asked for. During Clear requests are
  // ignored, as everything goes anyway.
  if (clearing_ || obj.destroyQueued_ || obj.destroying_) return;
  obj.destroyQueued_ = true;
  destroyQueue_.emplace_back(&obj);
}

void World::DestroyNow(Object& obj) {
  if (clearing_ || obj.destroying_) return;
  if (auto* go = dynamic_cast<GameObject*>(&obj)) {
    DestroyGameObject(*go);
  } else if (auto* c = dynamic_cast<Component*>(&obj)) {
    // The object's place in the tree is reached through its transform, so the two only go
    // together.
    if (c == c->gameObject_->transform_) {
      Debug::LogError("Can't destroy the Transform of '" + c->name() +
                      "'; destroy the game object instead.");
      return;
    }
    DestroyComponent(*c);
  }
}

// Marks the whole tree, then delivers OnDisable throughout, then OnDestroy, and only then frees
// the memory. Handles are used all along because any of these hooks may destroy objects itself.
void World::DestroyGameObject(GameObject& go) {
  Handle<GameObject> self(go);
  std::vector<Handle<GameObject>> objects;
  auto mark = [&](auto&& rec, GameObject& o) -> void {
    o.destroying_ = true;
    objects.emplace_back(&o);
    for (auto& child : o.children_) rec(rec, *child);
  };
  mark(mark, go);
  std::vector<Handle<Component>> components;
  for (auto& h : objects) {
    for (auto& c : ComponentsOf(*h)) components.push_back(c);
  }
  for (auto& h : components) {
    if (h) BeginDestroy(*h);
  }
  for (auto& h : components) {
    if (h) DeliverDestroy(*h);
  }
  if (!self) return;  // a hook destroyed an ancestor, which took this one along
  // Handles must read empty before the destructors run, or code called from them could reach
  // half-destroyed objects.
  MarkDead(go);
  std::unique_ptr<GameObject> owned;
  // Out of the tree first, so that the sibling list is complete again when the destructors run.
  Detach(go, owned);
  owned.reset();
}

void World::MarkDead(GameObject& go) {
  // Handles, the registry and the pass lists share this record, which outlives the object, so they
  // can test it after the memory is gone.
  go.life_->alive = false;
  for (auto& c : go.components_) c->life_->alive = false;
  World::Get().registryDead_ += go.components_.size();
  for (auto& child : go.children_) MarkDead(*child);
}

void World::DestroyComponent(Component& c) {
  Handle<Component> self(c);
  BeginDestroy(c);
  // OnDisable may have destroyed the component or its object, and OnDestroy may do the same below;
  // c is not touched again in that case.
  if (!self) return;
  DeliverDestroy(c);
  if (!self) return;
  c.life_->alive = false;
  ++registryDead_;
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::RunStarts() {
  // Taken out whole, so components enabled by a Start hook wait for the next call and don't alter
  // the list being walked.
  auto pending = std::move(pendingStart_);
  pendingStart_.clear();
  for (auto& h : pending) {
    Component* c = h.get();
    // A component enabled twice before its Start is queued twice; started_ lets only the first
    // entry through.
    if (c == nullptr || c->started_ || !c->enabledDelivered_) continue;
    c->started_ = true;
    Guard([&] { c->Start(); });
  }
}

template <class Call>
void World::RunPass(Pass pass, Call&& call) {
  // Components added during the pass join from the next one. Hooks may enable, disable or
  // destroy anything, so each step finds its place again by order when entries were put
  // in before it, and checks the component at the moment it comes to it.
  PassList& list = passes_[static_cast<int>(pass)];
  const uint64_t limit = nextOrder_;
  uint64_t inserts = list.inserts;
  uint64_t next = 0;
  for (std::size_t i = 0;;) {
    // With orders 1, 3, 5, suppose the hook of 3 brings back 2. The list is then 1, 2, 3, 5 and
    // next is 4, so the search lands on 5; the old index would have run 3 again.
    if (list.inserts != inserts) {
      inserts = list.inserts;
      i = static_cast<std::size_t>(
          std::lower_bound(list.entries.begin(), list.entries.end(), next,
                           [](const Listed& e, uint64_t order) { return e.order < order; }) -
          list.entries.begin());
    }
    if (i >= list.entries.size()) break;
    const Listed& entry = list.entries[i++];
    // The list ascends, so everything from here on was registered during the pass as well.
    if (entry.order >= limit) break;
    next = entry.order + 1;
    if (!entry.life->alive) continue;
    // The entry isn't read after the call, because a hook that enables a component may make the
    // vector move its storage.
    Component* c = entry.component;
    const bool due = pass == Pass::Simulate ? c->isActiveAndEnabled()
                                            : c->started_ && c->enabledDelivered_;
    if (due) Guard([&] { call(*c); });
  }
}

void World::Broadcast(Hook hook) {
  if (hook == Hook::Update) {
    RunPass(Pass::Update, [](Component& c) { c.Update(); });
    return;
  }
  if (hook == Hook::LateUpdate) {
    RunPass(Pass::LateUpdate, [](Component& c) { c.LateUpdate(); });
    return;
  }
  // The application events are rare: they go through the whole registry.
  const std::size_t count = registry_.size();
  // Goes by index up to a fixed count: hooks may add components, which can move the storage, and
  // those don't get this event.
  for (std::size_t i = 0; i < count; ++i) {
    if (!registry_[i].life->alive) continue;
    Component* c = registry_[i].component;
    // enabled_ is not asked, so disabled components on active objects hear these events too.
    if (!c->awake_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) continue;
    Guard([&] {
      switch (hook) {
        case Hook::Pause: c->OnApplicationPause(true); break;
        case Hook::Resume: c->OnApplicationPause(false); break;
        case Hook::FocusGained: c->OnApplicationFocus(true); break;
        case Hook::FocusLost: c->OnApplicationFocus(false); break;
        case Hook::Quit: c->OnApplicationQuit(); break;
        default: break;
      }
    });
  }
}

void World::BroadcastGui(ImmediateGui& gui) {
  RunPass(Pass::Gui, [&gui](Component& c) { c.OnGUI(gui); });
}

void World::RunSimulation(void (*simulate)(Component&)) { RunPass(Pass::Simulate, simulate); }

void World::RunDeferredDestroys() {
  // Destroys asked for by OnDestroy hooks are done in the same step.
  while (!destroyQueue_.empty()) {
    // The batch is moved out first, as hooks add to destroyQueue_ while it is worked through.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& h : queue) {
      if (h) DestroyNow(*h);
    }
  }
}

void World::Compact() {
  // Left-over entries only cost a check when a pass comes to them, so each list is swept once a
  // good share of it is stale: the sweeps cost a constant per component that left.
  auto due = [](std::size_t stale, std::size_t size) { return stale > 0 && stale * 4 >= size; };
  if (due(registryDead_, registry_.size())) {
    registryDead_ = 0;
    std::erase_if(registry_, [](const Entry& e) { return !e.life->alive; });
  }
  for (int p = 0; p < kPassCount; ++p) {
    PassList& list = passes_[p];
    if (!due(list.stale, list.entries.size())) continue;
    list.stale = 0;
    const auto bit = static_cast<uint8_t>(1u << p);
    std::erase_if(list.entries, [bit](const Listed& e) {
      if (!e.life->alive) return true;
      Component& c = *e.component;
      if (c.enabledDelivered_ && (c.passesEmpty_ & bit) == 0) return false;
      // Without clearing the bit, List would take the component for listed and leave it out at its
      // next enable.
      c.passesListed_ &= static_cast<uint8_t>(~bit);
      return true;
    });
    // Removal shifts positions too, so a walk must look up its place again.
    ++list.inserts;
  }
}

void World::DestroyAll() {
  // The active scene comes before the kept one. Clear then drops whatever is left without hooks.
  for (Scene* scene : loadedScenes()) {
    std::vector<Handle<GameObject>> roots;
    for (auto& r : scene->roots_) roots.emplace_back(r.get());
    for (auto& h : roots) {
      if (h) DestroyNow(*h);
    }
  }
  Clear();
}

void World::Clear() {
  clearing_ = true;
  RoutineScheduler::Get().Clear();
  auto scenes = std::move(scenes_);
  scenes_.clear();
  registry_.clear();
  for (PassList& list : passes_) {
    list.entries.clear();
    list.stale = 0;
    // Makes a pass that is still running search again instead of using an index into the emptied
    // list.
    ++list.inserts;
  }
  registryDead_ = 0;
  pendingStart_.clear();
  destroyQueue_.clear();
  // Fresh scenes first: destructors that create objects must find somewhere to put them.
  scenes_.push_back(std::make_unique<Scene>(kKeptSceneName));
  kept_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>(kStartSceneName));
  active_ = scenes_.back().get();
  // Handles read empty before any destructor runs.
  for (auto& s : scenes) {
    // Covers all old scenes before the first is freed, since objects in one may hold handles into
    // another.
    for (auto& r : s->roots_) MarkDead(*r);
  }
  scenes.clear();
  clearing_ = false;
}

}  // namespace engine
