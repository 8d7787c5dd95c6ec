#include "backend/web/web_page.h"

#include <emscripten.h>

#include <cmath>
#include <glm/vec2.hpp>
#include <string>

#include "backend/web/web_access.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/back_navigation.h"
#include "platform/ui/event_system.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_rect.h"

// web/library.js.
extern "C" {
int skylift_page_fit_canvas(double maxRatio);
double skylift_page_pixel_ratio();
void skylift_page_safe_area(float* insets);
void skylift_page_edit_text(const char* text, int numeric, double x, double y, double w, double h);
void skylift_page_end_text();
void skylift_page_frame_drawn();
void skylift_page_persist(const char* file);
void skylift_page_start_failed();
}

#ifndef SKYLIFT_WEB_SCENE_RATIO
#define SKYLIFT_WEB_SCENE_RATIO 2
#endif

namespace sky {
namespace {

World* attached = nullptr;

// The field whose text the page's text box holds, and that text as last handed over.
struct Editing {
  Ref<UIInputField> field;
  std::string text;
};
Editing editing;

void SyncSafeArea(World& world, double ratio) {
  float insets[4] = {0, 0, 0, 0};  // CSS pixels: left, bottom, right, top
  skylift_page_safe_area(insets);
  // Without insets the settings' own (--ads safeBottom=...) stay.
  if (insets[0] == 0 && insets[1] == 0 && insets[2] == 0 && insets[3] == 0) return;
  SafeArea& area = world.System<SafeArea>();
  const float r = static_cast<float>(ratio);
  area.left = insets[0] * r;
  area.bottom = insets[1] * r;
  area.right = insets[2] * r;
  area.top = insets[3] * r;
}

void SyncTextBox(World& world, double ratio) {
  EventSystem* events = world.FindSystem<EventSystem>();
  UIInputField* field = events ? events->focusedField() : nullptr;
  if (!field) {
    if (editing.field) skylift_page_end_text();
    editing = {};
    return;
  }
  if (editing.field.get() == field && editing.text == field->text()) return;
  editing.field = *field;
  editing.text = field->text();
  Rect rect;
  if (const UIRect* placed = field->entity().Get<UIRect>()) rect = placed->ScreenRect();
  // Screen pixels with the origin at the bottom left, to CSS pixels from the top left.
  const double height = world.screenSize().y;
  skylift_page_edit_text(editing.text.c_str(), field->contentType == InputContentType::IntegerNumber,
                         rect.min.x / ratio, (height - rect.max().y) / ratio, rect.size.x / ratio,
                         rect.size.y / ratio);
}

}  // namespace

void WebPage::Attach(World& world) {
  attached = &world;
  editing = {};
  WebAccess::Attach(world);
}

bool WebPage::BeginFrame(World& world) {
  const bool resized = skylift_page_fit_canvas(SKYLIFT_WEB_SCENE_RATIO) != 0;
  const double ratio = skylift_page_pixel_ratio();
  SyncSafeArea(world, ratio);
  SyncTextBox(world, ratio);
  WebAccess::Sync(world, ratio);
  return resized;
}

void WebPage::FrameDrawn() {
  skylift_page_frame_drawn();
}

void WebPage::Persist(const std::filesystem::path& file) {
  skylift_page_persist(file.c_str());
}

void WebPage::StartFailed() {
  skylift_page_start_failed();
}

}  // namespace sky

// Called by the page between frames.
extern "C" {

// The back gesture: 1 when a window closed (the page then stays), 0 when there was nothing to close.
EMSCRIPTEN_KEEPALIVE int skylift_page_back() {
  if (!sky::attached) return 0;
  sky::BackNavigation* back = sky::attached->FindSystem<sky::BackNavigation>();
  return back && back->Back() ? 1 : 0;
}

// The page's text box holds `value` now: the edit reaches the focused field as keys would, the text
// after the common beginning taken back one character at a time, then the new characters typed.
EMSCRIPTEN_KEEPALIVE void skylift_page_typed(const char* value) {
  if (!sky::attached) return;
  sky::EventSystem* events = sky::attached->FindSystem<sky::EventSystem>();
  sky::UIInputField* field = events ? events->focusedField() : nullptr;
  if (!field) return;
  const std::string typed(value);
  if (field->allSelected()) {
    // The whole text was selected, in the field and in the box alike: the edit replaces it.
    if (typed.empty()) {
      events->DeleteBackward();
    } else {
      events->TypeText(typed);
    }
  } else {
    const std::string& text = field->text();
    size_t common = 0;
    while (common < text.size() && common < typed.size() && text[common] == typed[common]) ++common;
    for (size_t i = common; i < text.size(); ++i) events->DeleteBackward();
    if (common < typed.size()) events->TypeText(typed.substr(common));
  }
  // The box takes the field's text back at the next frame, filtered as the field keeps it.
  sky::editing.text = "\x01";
}

// The page is hidden or closed: what the game asked to save is written now (its frames stop while the
// page is hidden), before the page copies the data directory to IndexedDB once more.
EMSCRIPTEN_KEEPALIVE void skylift_page_hidden() {
  if (sky::attached) sky::attached->Suspend();
}

// Enter on the page's keyboard: the field is done, as the return key does.
EMSCRIPTEN_KEEPALIVE void skylift_page_text_done() {
  if (!sky::attached) return;
  if (sky::EventSystem* events = sky::attached->FindSystem<sky::EventSystem>()) events->SetFocus(nullptr);
}
}
