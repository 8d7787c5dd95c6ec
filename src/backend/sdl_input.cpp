#include "backend/sdl_input.h"

#include <string_view>

#include "platform/audio/audio_output.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/engine_ui_names.h"
#include "platform/ui/event_system.h"

namespace sky {

void SdlInput::Handle(const SDL_Event& e, World* world, glm::vec2 points, glm::vec2 pixels) {
  activity_ = true;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_TERMINATING:
      // A phone may stop a game in the background without a word: what it saved must be on disk.
      if (world) {
        world->System<AudioOutput>().SetHushed(AudioOutput::Hush::Away, true);
        world->Suspend();
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (world) world->System<AudioOutput>().SetHushed(AudioOutput::Hush::Away, false);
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
      if (world &&
          (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)) {
        world->System<AudioOutput>().SetHushed(AudioOutput::Hush::Away, true);
        world->Suspend();
      }
      if (world && (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN))
        world->System<AudioOutput>().SetHushed(AudioOutput::Hush::Away, false);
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

void SdlInput::Key(const SDL_KeyboardEvent& key, World* world) {
  // A screenshot needs no world; the other keys act on one.
  if (key.keysym.scancode == SDL_SCANCODE_F12) {
    if (!key.repeat) screenshot_ = true;
    return;
  }
  if (!world) return;
  EventSystem* events = world->FindSystem<EventSystem>();
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_ESCAPE:
      if (key.repeat) break;
      if (BackNavigation* back = world->FindSystem<BackNavigation>()) back->Back();
      break;
    case SDL_SCANCODE_F1:
    case SDL_SCANCODE_GRAVE:
      if (!key.repeat) ToggleDebugConsole(*world);
      break;
    case SDL_SCANCODE_BACKSPACE:
      if (events) events->DeleteBackward();
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      if (events) events->SetFocus(nullptr);
      break;
    default:
      break;
  }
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
