#include "platform/core/world.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/away_state.h"
#include "platform/core/copy_links.h"
#include "platform/core/log.h"

namespace sky {

World::World(WorldConfig config) : random_(config.seed), screenSize_(config.screenSize) {}

World::~World() {
  DestroyAll();
  routines_.Clear();
}

// ---------------------------------------------------------------- objects

Entity& World::Create(std::string name, Transform* parent) {
  auto object = std::make_shared<Entity>(*this, std::move(name));
  objects_.push_back(object);
  ++structureVersion_;
  if (parent) object->transform().SetParent(parent, false);
  return *object;
}

void World::Register(Component& component) {
  ++structureVersion_;
  component.order_ = nextOrder_++;
  if (buildDepth_ > 0) {
    buildQueue_.push_back(&component);
    return;
  }
  RunCreation(component);
  RefreshEnabled(component);
}

void World::RunCreation(Component& c) {
  if (c.created_ || !c.owner_->activeInTree() || c.owner_->destroyed()) return;
  c.created_ = true;
  c.OnCreate();
}

void World::RefreshEnabled(Component& c) {
  if (buildDepth_ > 0 && !c.created_) return;
  const Entity& o = *c.owner_;
  const bool want = c.created_ && c.enabled_ && o.activeInTree() && !o.destroyed();
  if (want == c.enableSent_) return;
  c.enableSent_ = want;
  if (want) {
    ListUpdating(c);
    c.OnStartRunning();
    QueueStart(c);
  } else {
    c.OnStopRunning();
  }
}

void World::RefreshHierarchy(Entity& root) {
  ++structureVersion_;
  // First settle the flags of the whole tree, so that every step sent below sees the final state.
  std::vector<Entity*> changed;
  std::vector<Entity*> stack{&root};
  while (!stack.empty()) {
    Entity* o = stack.back();
    stack.pop_back();
    const Transform* parentTransform = o->transform().parent();
    const Entity* parent = parentTransform ? &parentTransform->entity() : nullptr;
    const bool active = o->active_ && (!parent || parent->activeInTree_);
    // Leaving a destroyed parent before the end of the frame saves an object; joining one dooms it.
    const bool doomed = o->destroyRequested_ || (parent && parent->destroyed_);
    if (active == o->activeInTree_ && doomed == o->destroyed_) continue;
    o->activeInTree_ = active;
    o->destroyed_ = doomed;
    changed.push_back(o);
    const auto& children = o->transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->entity());
  }
  for (Entity* o : changed) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      // Copy the pointer: a step may add components to this object.
      std::shared_ptr<Component> c = o->components_[i];
      // During a build, creation waits for the end of the build; live components still follow.
      if (buildDepth_ == 0) RunCreation(*c);
      RefreshEnabled(*c);
    }
  }
}

void World::ListUpdating(Component& c) {
  if (c.listed_ || !c.updates_) return;
  c.listed_ = true;
  ++updatingChanges_;
  // Mostly a component just made, which goes last.
  if (updating_.empty() || updating_.back()->order_ < c.order_) {
    updating_.push_back(&c);
    return;
  }
  const auto at = std::lower_bound(updating_.begin(), updating_.end(), c.order_,
                                   [](const Component* a, uint64_t order) { return a->order_ < order; });
  updating_.insert(at, &c);
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

void World::WakeBuilt(size_t mark) {
  if (buildDepth_ > 0) return;
  mark = std::min(mark, buildQueue_.size());
  std::vector<Component*> queued(buildQueue_.begin() + static_cast<std::ptrdiff_t>(mark), buildQueue_.end());
  buildQueue_.resize(mark);
  for (Component* c : queued) {
    RunCreation(*c);
    RefreshEnabled(*c);
  }
}

Entity& World::CopyTree(const Entity& original, CopyLinks& links) {
  // The copy joins its parent only once it is complete, so copying under the template's own
  // descendant cannot feed on itself.
  Entity& copy = Create(original.name(), nullptr);
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalRotation(original.transform().localRotation());
  copy.transform().SetLocalScale(original.transform().localScale());
  copy.active_ = original.active();
  copy.RefreshActive();
  links.Add(original, copy);
  for (const auto& component : original.components()) copy.Attach(component->Clone());
  for (const Transform* child : std::vector<Transform*>(original.transform().children()))
    CopyTree(child->entity(), links).transform().SetParent(&copy.transform(), false);
  return copy;
}

Entity& World::Copy(const Entity& original, Transform* parent) {
  const size_t mark = buildQueue_.size();
  ++buildDepth_;
  CopyLinks links;
  Entity& copy = CopyTree(original, links);
  for (const auto& [from, to] : links.pairs())
    for (const auto& component : to->components()) component->RemapLinks(links);
  if (parent) copy.transform().SetParent(parent, false);
  copy.active_ = true;
  copy.RefreshActive();
  --buildDepth_;
  WakeBuilt(mark);
  return copy;
}

Entity& World::Copy(const Entity& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  // Place the root before its components wake, so their creation steps see the final pose.
  const size_t mark = buildQueue_.size();
  ++buildDepth_;
  Entity& copy = Copy(original, parent);
  copy.transform().SetPositionAndRotation(position, rotation);
  --buildDepth_;
  WakeBuilt(mark);
  return copy;
}

void World::Destroy(Entity& object) {
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.push_back(&object);
  // Disabling at once ends physics contacts and per-frame steps of the doomed objects.
  RefreshHierarchy(object);
}

void World::KeepAcrossScenes(Entity& object) {
  Transform* root = &object.transform();
  while (root->parent()) root = root->parent();
  root->entity().persistent_ = true;
}

Entity* World::FindByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

void World::RemoveDestroyed() {
  if (stepping_) return;
  while (!destroyQueue_.empty()) {
    destroyQueue_.clear();
    std::vector<std::shared_ptr<Entity>> doomed;
    for (const auto& o : objects_) {
      if (!o->destroyed_) continue;
      o->removing_ = true;
      doomed.push_back(o);
    }
    // A destroy step may destroy more objects: those are taken in the next round.
    for (const auto& o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        std::shared_ptr<Component> c = o->components_[i];
        if (c->created_) c->OnDestroy();
      }
    for (const auto& o : doomed)
      for (const auto& c : o->components_) routines_.StopAll(c.get());
    const auto removing = [](const Component* c) { return c->owner_->removing_; };
    std::erase_if(updating_, removing);
    std::erase_if(pendingStart_, removing);
    std::erase_if(buildQueue_, removing);
    for (const auto& o : doomed) ForEachSystem([&](WorldSystem& s) { s.OnObjectRemoved(*o); });
    for (const auto& o : doomed) {
      Transform& t = o->transform();
      if (t.parent() && !t.parent()->entity().removing_) t.SetParent(nullptr, false);
      for (Transform* child : std::vector<Transform*>(t.children())) {
        Entity& late = child->entity();
        if (late.removing_) continue;
        // Put under a doomed parent during a destroy step: it goes in the next round.
        late.destroyRequested_ = true;
        destroyQueue_.push_back(&late);
        child->SetParent(nullptr, true);
      }
    }
    std::erase_if(objects_, [](const std::shared_ptr<Entity>& o) { return o->removing_; });
    ++structureVersion_;
    // doomed releases the last owners here; links to them now read as absent.
  }
}

void World::DestroyAll() {
  for (const auto& o : std::vector<std::shared_ptr<Entity>>(objects_))
    if (!o->transform().parent()) Destroy(*o);
  RemoveDestroyed();
  objects_.clear();
  updating_.clear();
  pendingStart_.clear();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool World::HasScene(std::string_view name) const {
  return scenes_.find(name) != scenes_.end();
}

void World::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered.");
    return;
  }
  pendingScene_ = std::string(name);
}

void World::LoadSceneNow(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("Scene \"" + std::string(name) + "\" is not registered.");
    return;
  }
  BuildScene(std::string(name));
}

void World::BuildScene(const std::string& name) {
  ForEachSystem([&](WorldSystem& s) { s.OnSceneChange(); });
  for (const auto& o : std::vector<std::shared_ptr<Entity>>(objects_))
    if (!o->transform().parent() && !o->persistent_) Destroy(*o);
  RemoveDestroyed();
  sceneName_ = name;
  const size_t mark = buildQueue_.size();
  ++buildDepth_;
  scenes_.find(name)->second(*this);
  --buildDepth_;
  // Every object of the scene runs its creation and enable steps, in scene order, before any set-up.
  WakeBuilt(mark);
  // Single-instance newcomers that removed themselves go at once.
  RemoveDestroyed();
}

// ---------------------------------------------------------------- frame

void World::RunStartSteps() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : batch) {
      c->startQueued_ = false;
      if (c->started_ || c->owner_->destroyed()) continue;
      // A component disabled before its set-up runs it when next enabled.
      if (!c->enableSent_) continue;
      c->started_ = true;
      c->OnSetUp();
    }
  }
}

void World::RunFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  int steps = 0;
  while (fixedAccumulator_ >= kFixedStep - 1e-6f && steps < kMaxFixedStepsPerFrame) {
    ForEachSystem([&](WorldSystem& s) { s.OnFixedStep(kFixedStep); });
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  // After a long stall the world runs slow rather than spiral.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0f;
}

void World::RunUpdateSteps() {
  // In creation order, each component as it stands when its turn comes (a step may enable or
  // disable others); components made during this step wait for their set-up.
  const uint64_t madeBefore = nextOrder_;
  bool unlisted = false;
  size_t i = 0;
  while (i < updating_.size()) {
    Component* c = updating_[i];
    if (c->order_ >= madeBefore) break;
    if (!c->updates_ || !c->enableSent_) {
      unlisted = true;
      ++i;
      continue;
    }
    if (!c->started_) {
      ++i;
      continue;
    }
    const uint64_t changes = updatingChanges_;
    c->OnFrame();
    unlisted = unlisted || !c->updates_;
    if (changes == updatingChanges_) {
      ++i;
      continue;
    }
    // A step enabled components: go on after this one's place.
    const uint64_t done = c->order_;
    i = static_cast<size_t>(
        std::upper_bound(updating_.begin(), updating_.end(), done,
                         [](uint64_t order, const Component* a) { return order < a->order_; }) -
        updating_.begin());
  }
  if (!unlisted) return;
  // The list keeps only enabled components that update; enabling one lists it again, and only the
  // default step clears updates_, which nothing sets again.
  std::erase_if(updating_, [](Component* c) {
    if (c->updates_ && c->enableSent_) return false;
    c->listed_ = false;
    return true;
  });
}

void World::Suspend() {
  ForEachSystem([&](WorldSystem& s) { s.OnSuspend(); });
}

void World::Step(float dt, float unscaledDt) {
  // A broken frame duration would poison the clock and the physics accumulator for good.
  if (!std::isfinite(dt) || dt < 0.0f) {
    Log::Error("Frame duration " + std::to_string(dt) + " is not a valid time; the frame runs as 0 s.");
    dt = 0.0f;
  }
  if (!(unscaledDt >= 0.0f) || !std::isfinite(unscaledDt)) unscaledDt = dt;
  // Out of sight the game waits: no physics, no drone, no play time, whatever the real clock did.
  if (const AwayState* away = FindSystem<AwayState>(); away && away->hidden()) dt = unscaledDt = 0.0f;
  ForEachSystem([&](WorldSystem& s) { s.OnFrameBegin(); });
  ForEachSystem([&](WorldSystem& s) { s.OnInput(); });
  time_.deltaTime = dt;
  time_.realDeltaTime = unscaledDt;
  time_.time += dt;
  time_.realSecondsSinceStart += unscaledDt;
  ++time_.frameCount;
  // While the steps run, removal waits for the end of the frame: the loops hold plain pointers.
  stepping_ = true;
  RunStartSteps();
  RunFixedSteps(dt);
  RunUpdateSteps();
  routines_.ResumeDue(time_.time);
  stepping_ = false;
  RemoveDestroyed();
  if (!pendingScene_.empty()) {
    std::string next;
    next.swap(pendingScene_);
    BuildScene(next);
  }
  clock_.Advance(dt);
  ForEachSystem([&](WorldSystem& s) { s.OnFrameEnd(); });
}

}  // namespace sky
