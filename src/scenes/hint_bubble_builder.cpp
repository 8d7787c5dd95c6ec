/*
 * Builds the hint as a root filling the canvas that carries the HintBubble, with a card for the
 * text and a disc for the arrow under it. The component gets references to these parts, and both
 * are hidden before it is returned.
 */
#include "scenes/hint_bubble_builder.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/hint_bubble.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "scenes/ui_palette.h"

namespace sky {

HintBubble& HintBubbleBuilder::Build(World& world, Transform& canvasRoot) {
  Entity& root = UiBuilder::Fill(world, "HintBubble", canvasRoot);
  HintBubble& bubble = root.Add<HintBubble>();
  // Near black with white text: readable over the sea, the grass, the sky and a window alike.
  UIImage& card = UiBuilder::Image(world, SceneNames::kHintCard, root.transform(),
                                   {{0, 0}, {0.5f, 0}, {0, 0}, {900, 160}}, Color(0.06f, 0.08f, 0.13f, 1.0f),
                                   false, 36.0f);
  // Fills the card as its child, so the text moves and hides with it.
  Entity& label = UiBuilder::Fill(world, SceneNames::kHintText, card.transform());
  UIText& text = label.Add<UIText>();
  text.fontSize = 48.0f;
  text.SetColor(UiPalette::kWhite);
  // The pointer: a gold arrow on a dark disc, seen on any ground.
  UIImage& hand = UiBuilder::Image(world, SceneNames::kHintHand, root.transform(),
                                   {{0, 0}, {0.5f, 0}, {0, 0}, {110, 110}}, Color(0.06f, 0.08f, 0.13f, 1.0f),
                                   false, 55.0f);
  // As large as the disc and pinned centre to centre, so the arrow stays in its middle.
  UIText& arrow =
      UiBuilder::Label(world, "HintArrow", hand.transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {110, 110}},
                       "", 80.0f, UiPalette::kGold);
  bubble.card = Ref<UIRect>(card.entity().Get<UIRect>());
  bubble.text = Ref<UIText>(&text);
  bubble.hand = Ref<UIRect>(hand.entity().Get<UIRect>());
  bubble.handGlyph = Ref<UIText>(&arrow);
  // Only the card and the hand are switched off, and their texts go with them; the root stays
  // active with its component.
  card.entity().SetActive(false);
  hand.entity().SetActive(false);
  return bubble;
}

}  // namespace sky
