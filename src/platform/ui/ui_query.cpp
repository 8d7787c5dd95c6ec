/*
 * Scans the world's objects for a shown UI element by name, gives its centre on the screen, and
 * casts the pointer there to learn what a press would hit.
 */
#include "platform/ui/ui_query.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_rect.h"

namespace sky {

Entity* UiQuery::FindShown(const World& world, std::string_view name) {
  // With duplicate names the first match in the world's order wins.
  for (const auto& o : world.objects()) {
    if (o->destroyed() || !o->activeInTree() || o->name() != name) continue;
    const UIRect* rect = o->Get<UIRect>();
    if (rect && rect->canvas()) return o.get();
  }
  return nullptr;
}

std::optional<glm::vec2> UiQuery::ScreenCenter(const World& world, std::string_view name) {
  const Entity* element = FindShown(world, name);
  if (!element) return std::nullopt;
  // FindShown returns only objects that have a UIRect, so Get is not null here.
  return element->Get<UIRect>()->ScreenRect().center();
}

bool UiQuery::IsReachable(World& world, const Entity& element) {
  const UIRect* rect = element.Get<UIRect>();
  if (!rect) return false;
  const Entity* hit = world.System<EventSystem>().RaycastAt(rect->ScreenRect().center());
  return hit && hit->transform().IsChildOf(element.transform());
}

}  // namespace sky
