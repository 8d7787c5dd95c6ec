#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string_view>

namespace sky {

class Entity;
class World;

// Finding UI elements by object name, for scripts (`click NAME`, `type NAME TEXT`) and tests.
class UiQuery {
 public:
  // A live object of that name, active in the hierarchy, with a UIRect under a Canvas; null if
  // none is shown.
  static Entity* FindShown(const World& world, std::string_view name);

  // The centre of the shown element's screen rectangle, in pixels; nothing if it is not shown.
  static std::optional<glm::vec2> ScreenCenter(const World& world, std::string_view name);

  // Whether a press at the element's centre reaches it: the element that takes the pointer there is
  // the element itself or lies inside it (false when another window covers it).
  static bool IsReachable(World& world, const Entity& element);
};

}  // namespace sky
