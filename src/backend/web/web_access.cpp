#include "backend/web/web_access.h"

#include <emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/access/announcer.h"
#include "platform/access/live_region.h"
#include "platform/access/reduced_motion.h"
#include "platform/access/text_size.h"
#include "platform/core/away_state.h"
#include "platform/core/world.h"
#include "platform/ui/accessible_controls.h"
#include "platform/ui/keyboard_focus.h"

// web/library.js.
extern "C" {
void skylift_page_announce(const char* text);
void skylift_page_controls(const char* json);
void skylift_page_focus(const char* id);
int skylift_page_calm_motion();
void skylift_page_text_scale(float scale);
int skylift_page_visible();
}

namespace sky {
namespace {

// How often the controls are looked at again, in frames: a window opens in a tap, and the page
// need not follow a sliding panel frame by frame.
constexpr int64_t kControlFrames = 6;

class PageLiveRegion : public LiveRegion {
 public:
  void Announce(const std::string& text) override { skylift_page_announce(text.c_str()); }
};

struct Mirror {
  World* world = nullptr;
  int64_t version = -1;
  std::string focused;
  double ratio = 0.0;
  float textScale = 0.0f;
};
Mirror mirror;

const char* RoleName(AccessibleControl::Role role) {
  switch (role) {
    case AccessibleControl::Role::Slider:
      return "slider";
    case AccessibleControl::Role::TextField:
      return "textbox";
    case AccessibleControl::Role::Cell:
      return "cell";
    case AccessibleControl::Role::Button:
      break;
  }
  return "button";
}

void SendControls(World& world, double ratio) {
  const double height = world.screenSize().y;
  nlohmann::json list = nlohmann::json::array();
  for (const AccessibleControl& c : world.System<AccessibleControls>().Current()) {
    // Screen pixels from the bottom left, to CSS pixels from the top left.
    list.push_back({{"id", c.id},
                    {"label", c.label},
                    {"role", RoleName(c.role)},
                    {"x", c.rect.min.x / ratio},
                    {"y", (height - c.rect.max().y) / ratio},
                    {"w", c.rect.size.x / ratio},
                    {"h", c.rect.size.y / ratio}});
  }
  skylift_page_controls(list.dump().c_str());
}

}  // namespace

void WebAccess::Attach(World& world) {
  mirror = {};
  mirror.world = &world;
  world.System<Announcer>().SetLiveRegion(std::make_unique<PageLiveRegion>());
  world.System<AwayState>().Set(AwayState::Reason::PageHidden, skylift_page_visible() == 0);
}

void WebAccess::Sync(World& world, double ratio) {
  world.System<ReducedMotion>().SetSystemWish(skylift_page_calm_motion() != 0);
  // The page's own texts (its notices, the next visit's loading screen) follow the game's size.
  if (const float textScale = TextSize::ScaleOf(world); textScale != mirror.textScale) {
    skylift_page_text_scale(textScale);
    mirror.textScale = textScale;
  }
  if (world.time().frameCount % kControlFrames == 0 || ratio != mirror.ratio) {
    const int64_t version = world.System<AccessibleControls>().version();
    if (version != mirror.version || ratio != mirror.ratio) SendControls(world, ratio);
    mirror.version = version;
    mirror.ratio = ratio;
  }
  const std::string& focused = world.System<KeyboardFocus>().focusedId();
  if (focused != mirror.focused) {
    // The page's element of a control that just appeared may come with the next list.
    if (!focused.empty() && world.System<AccessibleControls>().version() != mirror.version) {
      SendControls(world, ratio);
      mirror.version = world.System<AccessibleControls>().version();
    }
    skylift_page_focus(focused.c_str());
    mirror.focused = focused;
  }
}

}  // namespace sky

// Called by the page between frames.
extern "C" {

// A screen reader (or a click) acted on the page's element of a control.
EMSCRIPTEN_KEEPALIVE void skylift_page_activate(const char* id) {
  if (!sky::mirror.world) return;
  sky::KeyboardFocus& focus = sky::mirror.world->System<sky::KeyboardFocus>();
  focus.Focus(id);
  if (!focus.focusedId().empty()) focus.Press(sky::KeyboardFocus::Key::Enter);
}

// The page's focus went to the element of a control (a screen reader's move, or none: empty).
EMSCRIPTEN_KEEPALIVE void skylift_page_focused(const char* id) {
  if (!sky::mirror.world) return;
  sky::KeyboardFocus& focus = sky::mirror.world->System<sky::KeyboardFocus>();
  focus.Focus(id);
  sky::mirror.focused = focus.focusedId();
}

// The page was hidden (0) or shown again (1): another tab, the phone's home screen, a locked screen.
EMSCRIPTEN_KEEPALIVE void skylift_page_visibility(int visible) {
  if (sky::mirror.world)
    sky::mirror.world->System<sky::AwayState>().Set(sky::AwayState::Reason::PageHidden, visible == 0);
}
}
