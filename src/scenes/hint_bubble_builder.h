#pragma once

namespace sky {

class HintBubble;
class Transform;
class World;

// The first-run hint of a scene, "HintBubble": a dark card with its text "HintText" and the hand
// "HintHand", over everything of the canvas it is made in (make it after the scene's other UI),
// hidden until a hint shows.
class HintBubbleBuilder {
 public:
  static HintBubble& Build(World& world, Transform& canvasRoot);
};

}  // namespace sky
