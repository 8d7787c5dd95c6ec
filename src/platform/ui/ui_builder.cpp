/*
 * Builds UI objects in code, each maker resting on a simpler one: Element creates the object with
 * its layer and rectangle, and the others add an image, a text or a button to it. The world
 * creates the objects, and the makers hand back references for further setting up. AddLandscape
 * passes a second placement on to the LandscapePlacements of the element's canvas.
 */
#include "platform/ui/ui_builder.h"

#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/landscape_placements.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace sky {

Entity& UiBuilder::Canvas(World& world, const std::string& name, int sortingOrder) {
  Entity& object = world.Create(name);
  object.SetLayer(kUILayer);
  // The namespace is needed: inside this class, plain Canvas means the maker itself.
  object.Add<sky::Canvas>().sortingOrder = sortingOrder;
  return object;
}

Entity& UiBuilder::Element(World& world, const std::string& name, Transform& parent, const UiPlacement& at) {
  Entity& object = world.Create(name, &parent);
  object.SetLayer(kUILayer);
  UIRect& rect = object.Add<UIRect>();
  // Both anchors are the same point, so the size is the element's own and doesn't follow the
  // parent's.
  rect.anchorMin = at.anchor;
  rect.anchorMax = at.anchor;
  rect.pivot = at.pivot;
  rect.offsetFromAnchors = at.position;
  rect.sizeBeyondAnchors = at.size;
  return object;
}

Entity& UiBuilder::Fill(World& world, const std::string& name, Transform& parent) {
  Entity& object = Element(world, name, parent, UiPlacement{});
  // Stretch replaces the default placement given just above.
  object.Get<UIRect>()->Stretch();
  return object;
}

UIImage& UiBuilder::Image(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                          Color color, bool takesPointer, float cornerRadius) {
  UIImage& image = Element(world, name, parent, at).Add<UIImage>(color);
  // A bare UIImage takes the pointer by default; images made here do so only when asked.
  image.takesPointer = takesPointer;
  image.cornerRadius = cornerRadius;
  return image;
}

UIText& UiBuilder::Label(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                         const std::string& text, float fontSize, Color color, TextAlignment alignment) {
  UIText& label = Element(world, name, parent, at).Add<UIText>(text);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.SetColor(color);
  return label;
}

UIButton& UiBuilder::Button(World& world, const std::string& name, Transform& parent, const UiPlacement& at,
                            Color color, const std::string& caption, float fontSize) {
  Entity& object = Element(world, name, parent, at);
  // Keeps UIImage's default of taking the pointer, so a press on the button doesn't reach what
  // lies under it.
  UIImage& image = object.Add<UIImage>(color);
  image.cornerRadius = 28.0f;
  UIButton& button = object.Add<UIButton>();
  Entity& label = Fill(world, CaptionName(name), object.transform());
  UIText& text = label.Add<UIText>(caption);
  text.fontSize = fontSize;
  text.SetColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
  return button;
}

void UiBuilder::AddLandscape(Transform& element, const UiPlacement& at) {
  // An element without a UIRect is passed over.
  if (UIRect* rect = element.entity().Get<UIRect>()) LandscapePlacements::For(element).Add(*rect, at);
}

std::string UiBuilder::CaptionName(std::string_view button) {
  return std::string(button) + "Label";
}

}  // namespace sky
