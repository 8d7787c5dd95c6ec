#pragma once

namespace sky {

class World;

// The game for a screen reader and the keys in the browser, for the browser build only:
// - what the game says (Announcer) goes to the page's polite status region;
// - the controls shown now (AccessibleControls) are mirrored by the page as real buttons laid over
//   the canvas, sent again only when they changed, in CSS pixels; acting on one (a screen reader's
//   click) acts on the control, and the focus moves between the game and the page both ways;
// - a hidden page silences the game and holds its clock (AwayState);
// - the browser's reduced-motion wish reaches ReducedMotion.
class WebAccess {
 public:
  static void Attach(World& world);
  // Before each frame, with the canvas's pixels per CSS pixel.
  static void Sync(World& world, double ratio);
};

}  // namespace sky
