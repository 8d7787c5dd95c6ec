#pragma once

namespace sky {

class Entity;
class World;

// An engine service that takes part in the frame (physics, UI events, audio, ads...). The world calls
// the hooks of its systems in the order the systems were made.
class WorldSystem {
 public:
  explicit WorldSystem(World& world) : world_(world) {}
  WorldSystem(const WorldSystem&) = delete;
  WorldSystem& operator=(const WorldSystem&) = delete;
  virtual ~WorldSystem() = default;

  virtual void OnFrameBegin() {}             // before input: queued events are delivered here
  virtual void OnInput() {}                  // the frame's pointer state has been set
  virtual void OnFixedStep(float /*dt*/) {}  // one fixed physics step
  virtual void OnFrameEnd() {}               // after removals and scene loads
  virtual void OnSceneChange() {}            // a scene is about to replace the current one
  virtual void OnSuspend() {}                // the game goes to the background (and may be killed there)
  virtual void OnObjectRemoved(Entity& /*object*/) {}

 protected:
  World& world() const { return world_; }

 private:
  World& world_;
};

}  // namespace sky
