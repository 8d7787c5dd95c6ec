#pragma once

#include <filesystem>

namespace sky {

class World;

// The browser page around the game (web/page.js and web/library.js), for the browser build only:
// - the canvas fills its box in the page at the device's pixel ratio, capped for the 3D scene's sake;
// - the safe-area insets of a phone's cut-outs and bars reach the world's SafeArea;
// - a focused text field gets a hidden text box of the page laid over it, which brings up the phone's
//   keyboard (the numeric one for a number field); what is typed there reaches the field as keys do;
// - the browser's back gesture closes the topmost window, as the back key does;
// - the data directory, in memory, is copied to IndexedDB after each file written (the page
//   serialises the copies); when the page is hidden or closed the world is suspended, which writes
//   what it was asked to save, and the directory is copied once more.
class WebPage {
 public:
  // The world the page's events act on from now (each new world of a restart).
  static void Attach(World& world);
  // Before each frame: the canvas size, the safe area and the keyboard for the focused field. True
  // when the canvas was resized, which clears what it showed.
  static bool BeginFrame(World& world);
  // A frame was drawn (a still one that was kept is not): the first hides the loading bar.
  static void FrameDrawn();
  // A file of the data directory was replaced: copy it to IndexedDB at once, and the directory soon.
  static void Persist(const std::filesystem::path& file);
  // The game could not start (after main() returned): the page shows why, from the log's last E line.
  static void StartFailed();
};

}  // namespace sky
