#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <string_view>

#include "platform/render/color.h"
#include "platform/ui/text_alignment.h"

namespace sky {

class Entity;
class Transform;
class UIButton;
class UIImage;
class UIText;
class World;

// Where a UI element sits in its parent: pinned at `anchor` (fractions of the parent), its `pivot`
// (fractions of itself) `position` canvas units away from it, `size` canvas units big.
struct UiPlacement {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f, 0.0f};
  glm::vec2 size{100.0f, 100.0f};
};

// Small makers for the scenes' canvases, panels, labels and buttons.
class UiBuilder {
 public:
  static Entity& Canvas(World& world, const std::string& name, int sortingOrder);
  // An element with a UIRect and nothing else.
  static Entity& Element(World& world, const std::string& name, Transform& parent, const UiPlacement& at);
  // An element that fills its parent.
  static Entity& Fill(World& world, const std::string& name, Transform& parent);
  // A coloured rectangle; only an image that `takesPointer` stops a tap from reaching the scene.
  static UIImage& Image(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                        Color color, bool takesPointer = false, float cornerRadius = 0.0f);
  static UIText& Label(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                       const std::string& text, float fontSize, Color color,
                       TextAlignment alignment = TextAlignment::MiddleCenter);
  // A rounded button with a caption label (named CaptionName(name)) filling it.
  static UIButton& Button(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                          Color color, const std::string& caption, float fontSize = 56.0f);
  // The name of the caption label of the button `button`: the name with "Label" after it.
  static std::string CaptionName(std::string_view button);

  // Where the element (made by one of the makers above) goes on a landscape screen: see
  // LandscapePlacements. Returns the part for chaining.
  template <class Part>
  static Part& InLandscape(Part& part, const UiPlacement& at) {
    AddLandscape(part.transform(), at);
    return part;
  }
  static Transform& InLandscape(Transform& element, const UiPlacement& at) {
    AddLandscape(element, at);
    return element;
  }

 private:
  static void AddLandscape(Transform& element, const UiPlacement& at);
};

}  // namespace sky
