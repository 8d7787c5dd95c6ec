#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>

#include "backend/pointer_feed.h"

namespace sky {

class World;

// SDL's events for the game: the left mouse button and the first finger become the world's pointer
// (through a PointerFeed), typed text and Backspace go to the focused input field, Escape is the
// back key, Tab and the arrows move the keyboard's focus and Enter or Space acts (KeyboardFocus), F1 or the
// backquote key shows and hides the "DebugConsole", F12 asks for a screenshot, and closing the window asks to
// quit.
class SdlInput {
 public:
  // One event; `world` may be null between games. Sizes: the window in points, the drawable in pixels.
  void Handle(const SDL_Event& event, World* world, glm::vec2 windowPoints, glm::vec2 drawablePixels);

  PointerFeed& pointer() { return pointer_; }
  bool quitRequested() const { return quit_; }
  // Whether F12 was pressed since the last call.
  bool TakeScreenshotRequest();
  // Whether the window said since the last call that its picture must be drawn again.
  bool TakeRedrawRequest();
  // Whether anything arrived since the last call (the idle loop sleeps otherwise).
  bool TakeActivity();

  // The "DebugConsole" object, if the scene has one, goes from shown to hidden or back.
  static bool ToggleDebugConsole(World& world);

 private:
  // The window went out of sight or came back (the player is away: AwayState).
  static void Away(uint8_t windowEvent, World& world);
  void Key(const SDL_KeyboardEvent& key, World* world);
  void Text(const char* text, World* world);

  PointerFeed pointer_;
  bool quit_ = false;
  bool screenshot_ = false;
  bool redraw_ = true;
  bool activity_ = false;
};

}  // namespace sky
