#include "backend/sdl_input.h"

#include <optional>
#include <string_view>

#include "platform/core/away_state.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/event_system.h"
#include "platform/ui/keyboard_focus.h"

namespace sky {
namespace {

#if defined(__ANDROID__) || defined(__IPHONEOS__)
constexpr bool kPhone = true;
#else
constexpr bool kPhone = false;
#endif

// The keys the game plays with, as the keyboard's focus takes them.
std::optional<KeyboardFocus::Key> GameKey(const SDL_Keysym& key) {
  using K = KeyboardFocus::Key;
  switch (key.scancode) {
    case SDL_SCANCODE_TAB:
      return (key.mod & KMOD_SHIFT) != 0 ? K::ShiftTab : K::Tab;
    case SDL_SCANCODE_LEFT:
      return K::Left;
    case SDL_SCANCODE_RIGHT:
      return K::Right;
    case SDL_SCANCODE_UP:
      return K::Up;
    case SDL_SCANCODE_DOWN:
      return K::Down;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return K::Enter;
    case SDL_SCANCODE_SPACE:
      return K::Space;
    case SDL_SCANCODE_ESCAPE:
      return K::Escape;
    default:
      return std::nullopt;
  }
}

}  // namespace

void SdlInput::Handle(const SDL_Event& e, World* world, glm::vec2 points, glm::vec2 pixels) {
  activity_ = true;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (world) world->System<AwayState>().Set(AwayState::Reason::WindowMinimised, true);
      [[fallthrough]];
    case SDL_APP_TERMINATING:
      // A phone may stop a game in the background without a word: what it saved must be on disk.
      if (world) world->Suspend();
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (world) world->System<AwayState>().Set(AwayState::Reason::WindowMinimised, false);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; SDL's mouse copies of them are left out.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer_.MouseDown(PointerFeed::PointsToPixels(glm::vec2(e.button.x, e.button.y), points, pixels));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointer_.MouseMove(PointerFeed::PointsToPixels(glm::vec2(e.motion.x, e.motion.y), points, pixels));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer_.MouseUp(PointerFeed::PointsToPixels(glm::vec2(e.button.x, e.button.y), points, pixels));
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID) {
        const float notches =
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
        pointer_.MouseWheel(notches);
      }
      break;
    case SDL_FINGERDOWN:
      pointer_.FingerDown(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y), pixels);
      break;
    case SDL_FINGERMOTION:
      pointer_.FingerMove(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y), pixels);
      break;
    case SDL_FINGERUP:
      pointer_.FingerUp(e.tfinger.fingerId, glm::vec2(e.tfinger.x, e.tfinger.y), pixels);
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pointer_.Cancel();
      if (world) Away(e.window.event, *world);
      if (world && (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN))
        world->Suspend();
      // Exposed, resized, shown again: what the window shows may be gone.
      redraw_ = true;
      break;
    case SDL_KEYDOWN:
      Key(e.key, world);
      break;
    case SDL_TEXTINPUT:
      Text(e.text.text, world);
      break;
    default:
      break;
  }
}

void SdlInput::Away(uint8_t windowEvent, World& world) {
  AwayState& away = world.System<AwayState>();
  switch (windowEvent) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      away.Set(AwayState::Reason::WindowMinimised, true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      away.Set(AwayState::Reason::WindowMinimised, false);
      break;
    // On a desktop a window without the focus is still in sight (and heard); a phone's game without
    // it is under another app or the system's own screen.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (kPhone) away.Set(AwayState::Reason::FocusLost, true);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      away.Set(AwayState::Reason::FocusLost, false);
      break;
    default:
      break;
  }
}

void SdlInput::Key(const SDL_KeyboardEvent& key, World* world) {
  // A screenshot needs no world; the other keys act on one.
  if (key.keysym.scancode == SDL_SCANCODE_F12) {
    if (!key.repeat) screenshot_ = true;
    return;
  }
  if (!world) return;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_F1:
    case SDL_SCANCODE_GRAVE:
      if (!key.repeat) ToggleDebugConsole(*world);
      return;
    case SDL_SCANCODE_BACKSPACE:
      if (EventSystem* events = world->FindSystem<EventSystem>()) events->DeleteBackward();
      return;
    default:
      break;
  }
  const auto game = GameKey(key.keysym);
  // A held key repeats only the moves: a held Enter drops one block, not a row of them.
  const bool moves = game && *game != KeyboardFocus::Key::Enter && *game != KeyboardFocus::Key::Space &&
                     *game != KeyboardFocus::Key::Escape;
  if (game && (!key.repeat || moves)) world->System<KeyboardFocus>().Press(*game);
}

void SdlInput::Text(const char* text, World* world) {
  // The backquote is the console key, not a character to type.
  const std::string_view typed(text);
  if (!world || typed.empty() || typed == "`") return;
  if (EventSystem* events = world->FindSystem<EventSystem>()) events->TypeText(typed);
}

bool SdlInput::ToggleDebugConsole(World& world) {
  Entity* console = world.FindByName(EngineUiNames::kDebugConsole);
  if (!console) return false;
  console->SetActive(!console->active());
  Log::Info(std::string("Debug console ") + (console->active() ? "shown." : "hidden."));
  return true;
}

bool SdlInput::TakeScreenshotRequest() {
  const bool requested = screenshot_;
  screenshot_ = false;
  return requested;
}

bool SdlInput::TakeRedrawRequest() {
  const bool requested = redraw_;
  redraw_ = false;
  return requested;
}

bool SdlInput::TakeActivity() {
  const bool active = activity_;
  activity_ = false;
  return active;
}

}  // namespace sky
