#pragma once

#include <cstdint>

namespace sky {

class World;

// The built-in player of --autoplay N: plays N constructions through the same pointer input a player
// uses. This base plays nothing; the construction scene brings the real one.
class Autoplay {
 public:
  explicit Autoplay(int32_t constructions) : constructions_(constructions) {}
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;
  virtual ~Autoplay() = default;

  int32_t constructions() const { return constructions_; }

  // Called before every frame: sets this frame's pointer through world.input(). False once the player
  // has nothing more to play; the run then goes on without it.
  virtual bool BeforeFrame(World& world);

 private:
  int32_t constructions_;
};

}  // namespace sky
