#include "platform/core/world.h"

#include <algorithm>

#include "platform/core/log.h"

namespace sky {

World::World(WorldConfig config) : random_(config.seed), screenSize_(config.screenSize) {}

World::~World() {
  DestroyAll();
  routines_.Clear();
}

// ---------------------------------------------------------------- objects

GameObject& World::Create(std::string name, Transform* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  objects_.push_back(object);
  if (parent) object->transform().SetParent(parent, false);
  return *object;
}

void World::Register(Component& component) {
  component.order_ = nextOrder_++;
  components_.push_back(&component);
  if (buildDepth_ > 0) {
    buildQueue_.push_back(&component);
    return;
  }
  RunCreation(component);
  RefreshEnabled(component);
}

void World::RunCreation(Component& c) {
  if (c.created_ || !c.owner_->activeInHierarchy() || c.owner_->destroyed()) return;
  c.created_ = true;
  c.OnCreate();
}

void World::RefreshEnabled(Component& c) {
  if (buildDepth_ > 0 && !c.created_) return;
  const GameObject& o = *c.owner_;
  const bool want = c.created_ && c.enabled_ && o.activeInHierarchy() && !o.destroyed();
  if (want == c.enableSent_) return;
  c.enableSent_ = want;
  if (want) {
    c.OnEnable();
    QueueStart(c);
  } else {
    c.OnDisable();
  }
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStart_.push_back(&c);
}

GameObject& World::CopyTree(const GameObject& original, Transform* parent, std::vector<Component*>& made) {
  GameObject& copy = Create(original.name(), nullptr);
  copy.SetTag(original.tag());
  copy.SetLayer(original.layer());
  copy.transform().SetLocalPosition(original.transform().localPosition());
  copy.transform().SetLocalRotation(original.transform().localRotation());
  copy.transform().SetLocalScale(original.transform().localScale());
  if (parent) copy.transform().SetParent(parent, false);
  copy.activeSelf_ = original.activeSelf();
  copy.RefreshActive();
  for (const auto& component : original.components()) {
    std::shared_ptr<Component> clone = component->Clone();
    made.push_back(clone.get());
    copy.Attach(std::move(clone));
  }
  for (const Transform* child : original.transform().children())
    CopyTree(child->gameObject(), &copy.transform(), made);
  return copy;
}

GameObject& World::Copy(const GameObject& original, Transform* parent) {
  ++buildDepth_;
  const size_t mark = buildQueue_.size();
  std::vector<Component*> made;
  GameObject& copy = CopyTree(original, parent, made);
  copy.activeSelf_ = true;
  copy.RefreshActive();
  --buildDepth_;
  if (buildDepth_ == 0) {
    std::vector<Component*> queued(buildQueue_.begin() + static_cast<std::ptrdiff_t>(mark), buildQueue_.end());
    buildQueue_.resize(mark);
    for (Component* c : queued) {
      RunCreation(*c);
      RefreshEnabled(*c);
    }
  }
  return copy;
}

GameObject& World::Copy(const GameObject& original, glm::vec3 position, glm::quat rotation, Transform* parent) {
  // Place the root before its components wake, so their creation steps see the final pose.
  ++buildDepth_;
  GameObject& copy = Copy(original, parent);
  copy.transform().SetPositionAndRotation(position, rotation);
  --buildDepth_;
  if (buildDepth_ == 0) {
    std::vector<Component*> queued;
    queued.swap(buildQueue_);
    for (Component* c : queued) {
      RunCreation(*c);
      RefreshEnabled(*c);
    }
  }
  return copy;
}

void World::Destroy(GameObject& object) {
  if (object.destroyed_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyed_ = true;
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
  }
  destroyQueue_.push_back(&object);
  // Disabling at once ends physics contacts and per-frame steps of the doomed objects.
  stack.push_back(&object);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (size_t i = 0; i < o->components_.size(); ++i) {
      std::shared_ptr<Component> c = o->components_[i];
      RefreshEnabled(*c);
    }
    for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
  }
}

void World::KeepAcrossScenes(GameObject& object) {
  Transform* root = &object.transform();
  while (root->parent()) root = root->parent();
  root->gameObject().persistent_ = true;
}

GameObject* World::FindByName(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed() && o->name() == name) return o.get();
  return nullptr;
}

void World::RemoveDestroyed() {
  while (!destroyQueue_.empty()) {
    destroyQueue_.clear();
    std::vector<std::shared_ptr<GameObject>> doomed;
    for (const auto& o : objects_)
      if (o->destroyed_) doomed.push_back(o);
    for (const auto& o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) {
        std::shared_ptr<Component> c = o->components_[i];
        if (c->created_) c->OnDestroy();
        routines_.StopAll(c.get());
      }
    // A step above may have destroyed more objects: those are taken in the next round.
    std::erase_if(components_, [](Component* c) { return c->owner_->destroyed_; });
    std::erase_if(pendingStart_, [](Component* c) { return c->owner_->destroyed_; });
    std::erase_if(buildQueue_, [](Component* c) { return c->owner_->destroyed_; });
    for (const auto& o : doomed) {
      for (auto& s : systems_) s->OnObjectRemoved(*o);
      Transform& t = o->transform();
      if (t.parent() && !t.parent()->gameObject().destroyed_) t.SetParent(nullptr, false);
      for (Transform* child : std::vector<Transform*>(t.children()))
        if (!child->gameObject().destroyed_) child->SetParent(nullptr, true);
    }
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; });
    // doomed releases the last owners here; links to them now read as absent.
  }
}

void World::DestroyAll() {
  for (const auto& o : std::vector<std::shared_ptr<GameObject>>(objects_))
    if (!o->transform().parent()) Destroy(*o);
  RemoveDestroyed();
  objects_.clear();
  components_.clear();
  pendingStart_.clear();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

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
  for (const auto& o : std::vector<std::shared_ptr<GameObject>>(objects_))
    if (!o->transform().parent() && !o->persistent_) Destroy(*o);
  RemoveDestroyed();
  sceneName_ = name;
  ++buildDepth_;
  scenes_.find(name)->second(*this);
  --buildDepth_;
  if (buildDepth_ == 0) {
    std::vector<Component*> queued;
    queued.swap(buildQueue_);
    // Every object of the scene runs its creation and enable steps, in scene order, before any set-up.
    for (Component* c : queued) {
      RunCreation(*c);
      RefreshEnabled(*c);
    }
  }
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
      c->OnStart();
    }
  }
}

void World::RunFixedSteps(float dt) {
  fixedAccumulator_ += dt;
  int steps = 0;
  while (fixedAccumulator_ >= kFixedStep - 1e-6f && steps < kMaxFixedStepsPerFrame) {
    for (auto& s : systems_) s->OnFixedStep(kFixedStep);
    fixedAccumulator_ -= kFixedStep;
    ++steps;
  }
  // After a long stall the world runs slow rather than spiral.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.0f;
}

void World::RunUpdateSteps() {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->started_ && c->enableSent_) c->OnUpdate();
  }
}

void World::Step(float dt, float unscaledDt) {
  if (unscaledDt < 0.0f) unscaledDt = dt;
  for (auto& s : systems_) s->OnFrameBegin();
  for (auto& s : systems_) s->OnInput();
  time_.deltaTime = dt;
  time_.unscaledDeltaTime = unscaledDt;
  time_.time += dt;
  time_.realtimeSinceStartup += unscaledDt;
  ++time_.frameCount;
  RunStartSteps();
  RunFixedSteps(dt);
  RunUpdateSteps();
  routines_.ResumeDue(time_.time);
  RemoveDestroyed();
  if (!pendingScene_.empty()) {
    std::string next;
    next.swap(pendingScene_);
    BuildScene(next);
  }
  input_.EndFrame();
  clock_.Advance(dt);
  for (auto& s : systems_) s->OnFrameEnd();
}

}  // namespace sky
