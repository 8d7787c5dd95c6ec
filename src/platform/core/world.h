#pragma once

#include <atomic>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"
#include "platform/core/utc_clock.h"
#include "platform/core/world_system.h"

namespace sky {

class CopyLinks;

class World;
using SceneBuilder = std::function<void(World&)>;

struct WorldConfig {
  uint64_t seed = 1;
  glm::vec2 screenSize{1080.0f, 1920.0f};
};

// The engine: owns the objects, the scenes, the frame clock, the random generator, the pointer, the
// routines and the systems, and steps them in the frame order of the design.
class World {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr int kMaxFixedStepsPerFrame = 8;

  explicit World(WorldConfig config = {});
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  ~World();

  // --- objects
  Entity& Create(std::string name, Transform* parent = nullptr);
  // Deep copy of a template tree (objects and components), placed at a world pose under a parent.
  // The copy is active even when the template is not; its creation and enable steps run at once.
  // Links between objects of the tree are re-pointed inside the copy (Component::RemapLinks).
  Entity& Copy(const Entity& original, glm::vec3 position, glm::quat rotation, Transform* parent = nullptr);
  // Same, keeping the original's local pose under the new parent.
  Entity& Copy(const Entity& original, Transform* parent = nullptr);
  // The object and its descendants are removed at the end of the frame.
  void Destroy(Entity& object);
  // The root of the object survives scene loads.
  void KeepAcrossScenes(Entity& object);

  // The first component of type T on a live object active in the hierarchy.
  template <class T>
  T* FindFirst() const {
    return FindFirstWhere<T>([](const T&) { return true; });
  }
  // The first T on a live active object that satisfies pred, without building a list.
  template <class T, class Pred>
  T* FindFirstWhere(Pred&& pred) const {
    for (const auto& o : objects_) {
      if (o->destroyed() || !o->activeInTree()) continue;
      for (const auto& c : o->components())
        if (auto* t = ComponentCast<T>(c.get()); t && pred(*t)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyed() || !o->activeInTree()) continue;
      for (const auto& c : o->components())
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // A live object by name (active or not), or null.
  Entity* FindByName(std::string_view name) const;
  const std::vector<std::shared_ptr<Entity>>& objects() const { return objects_; }
  // Grows whenever the object trees change: an object made, removed, renamed, re-parented,
  // (de)activated or destroyed, or a component added. What is worked out from the trees (the UI's
  // pointer targets, a find by name that found nothing) is kept until it grows.
  uint64_t structureVersion() const { return structureVersion_; }

  // --- scenes
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Takes effect at the end of the frame; an unknown name is an error line and nothing else.
  void LoadScene(std::string_view name);
  // Loads at once (start-up, tests): old scene objects go, the new scene is built.
  void LoadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  // True while a scene builder runs: creation steps wait for the end of the build.
  bool building() const { return buildDepth_ > 0; }

  // The platform says the game is going to the background, where it may be stopped without warning.
  void Suspend();

  // --- frame
  // One frame of dt game seconds (unscaled defaults to dt). A negative or non-finite dt is an error
  // line and a frame of 0 s.
  void Step(float dt, float unscaledDt = -1.0f);
  // The next fixed step comes a whole step from now, as in a new world: what runs from here steps
  // its physics as it would from the start, whatever frame times came before.
  void RestartFixedSteps() { fixedAccumulator_ = 0.0f; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  UtcClock& clock() { return clock_; }
  glm::vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(glm::vec2 size) { screenSize_ = size; }
  RoutineScheduler& routines() { return routines_; }

  // --- systems: made on first use, stepped in the order they were made.
  template <class T>
  T& System() {
    const size_t slot = SystemSlot<T>();
    if (slot < bySlot_.size() && bySlot_[slot]) return static_cast<T&>(*bySlot_[slot]);
    // Made before it is listed: a system may make the systems it needs as it is made.
    auto made = std::make_unique<T>(*this);
    T& system = *made;
    systems_.push_back(std::move(made));
    if (slot >= bySlot_.size()) bySlot_.resize(slot + 1, nullptr);
    bySlot_[slot] = &system;
    return system;
  }
  template <class T>
  T* FindSystem() const {
    const size_t slot = SystemSlot<T>();
    return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
  }

  // Removes the destroyed objects now (normally done at the end of the frame). Called from inside a
  // frame's steps (as LoadSceneNow does), the removal waits for the end of that frame.
  void RemoveDestroyed();

 private:
  friend class Entity;
  friend class Component;

  // Calls f on every system in the order they were made, by index: a hook may make a system (the
  // pointer's is made on first use), which is listed at the end and takes part in this round too.
  template <class F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
  }

  // A number for each system type, the same in every world, given out on first use.
  static size_t NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
  }
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }

  void Register(Component& component);
  void RunCreation(Component& component);
  void RefreshEnabled(Component& component);
  void RefreshHierarchy(Entity& root);
  void ListUpdating(Component& component);
  void QueueStart(Component& component);
  void WakeBuilt(size_t mark);
  void RunStartSteps();
  void RunUpdateSteps();
  void RunFixedSteps(float dt);
  void BuildScene(const std::string& name);
  Entity& CopyTree(const Entity& original, CopyLinks& links);
  void DestroyAll();

  std::vector<std::shared_ptr<Entity>> objects_;
  // The enabled components whose per-frame step is not the empty default, in creation order, so that
  // the frame walks only those (entries that stop qualifying leave at the end of the update steps).
  std::vector<Component*> updating_;
  uint64_t updatingChanges_ = 0;  // grows when a component joins updating_
  std::vector<Component*> pendingStart_;
  std::vector<Component*> buildQueue_;  // components added during a scene build
  std::vector<Entity*> destroyQueue_;
  uint64_t nextOrder_ = 1;
  uint64_t structureVersion_ = 0;
  int buildDepth_ = 0;
  bool stepping_ = false;

  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string sceneName_;
  std::string pendingScene_;

  Time time_;
  float fixedAccumulator_ = 0.0f;
  Random random_;
  UtcClock clock_;
  glm::vec2 screenSize_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  // The systems by their type's slot (null where this world has none), as systems are asked for
  // many times a frame.
  std::vector<WorldSystem*> bySlot_;
};

}  // namespace sky
