#include "app/ui_script_services.h"

#include <string>

#include "app/script_services.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

std::optional<glm::vec2> ShownElementCentre(World& world, std::string_view name, std::string* why) {
  Entity* element = UiQuery::FindShown(world, name);
  if (!element) {
    *why = "no UI element of that name is shown";
    return std::nullopt;
  }
  // A press lands on whatever is drawn on top: a covered element cannot be clicked.
  if (!UiQuery::IsReachable(world, *element)) {
    const glm::vec2 centre = element->Get<UIRect>()->ScreenRect().center();
    const Entity* cover = world.System<EventSystem>().RaycastAt(centre);
    *why = cover ? "covered by " + cover->name() : std::string("it does not take the pointer");
    return std::nullopt;
  }
  return UiQuery::ScreenCenter(world, name);
}

bool PointerOverUi(World& world, glm::vec2 point) {
  return world.System<EventSystem>().RaycastAt(point) != nullptr;
}

bool TypeIntoFocusedField(World& world, std::string_view name, std::string_view text, std::string* why) {
  EventSystem& events = world.System<EventSystem>();
  UIInputField* field = events.focusedField();
  if (!field || field->entity().name() != name) {
    *why = "the input field did not take the focus";
    return false;
  }
  // A tap on a field that already had the focus keeps its caret; `type` always replaces the text.
  if (!field->allSelected()) {
    events.SetFocus(nullptr);
    events.SetFocus(field);
  }
  // A keyboard delivers one character at a time, each an edit of its own, and the enter key ends
  // the edit: the field then shows what it shows a player.
  size_t i = 0;
  while (i < text.size()) {
    size_t next = i + 1;
    while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    events.TypeText(text.substr(i, next - i));
    i = next;
  }
  events.SetFocus(nullptr);
  return true;
}

}  // namespace

void UiScriptServices::Add(ScriptServices& services) {
  services.shownElementCentre = ShownElementCentre;
  services.pointerOverUi = PointerOverUi;
  services.typeText = TypeIntoFocusedField;
}

}  // namespace sky
