#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/ui/ui_event.h"

namespace sky {

class UIImage;

// A control that runs its clicked listeners when the pointer is pressed and then released over it
// (the EventSystem routes the pointer). Its target image, the UIImage on the same object unless
// another is linked, shows its state: dimmed by disabledTint while not interactable, darkened by
// pressedTint while held. The image keeps the colour the game set (UIImage::color()); the tint
// only changes the colour drawn (UIImage::shownColor()).
class UIButton : public ComponentOf<UIButton> {
 public:
  UIEvent<> clicked;
  // What a screen reader and the keyboard's focus call it; empty: the text of its caption.
  std::string accessibleName;
  Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);

  UIImage* targetImage() const;
  // Links another image (null: back to the image on this object).
  void SetTargetImage(UIImage* image);

  // The target image's colour as the game set it, and as it is drawn (white when no image).
  Color color() const;
  Color shownColor() const;

  // A click as the player makes it: the listeners run only when the button is shown (active and
  // enabled) and interactable.
  void Click();

  // The factor the target image's colour is drawn with in the button's present state.
  Color tint() const;

  bool pressed() const { return pressed_; }
  // Set by the EventSystem while a press that began on this button is held over it.
  void SetPressed(bool pressed);

  void OnStartRunning() override { ApplyTint(); }
  // A copy's link to an image of the copied tree (its own, say) becomes the copy's own image there.
  void RemapLinks(const CopyLinks& links) override;

 private:
  void ApplyTint();

  bool interactable_ = true;
  NotCopied<bool> pressed_;
  Ref<UIImage> targetImage_;  // empty: the image on this object
};

}  // namespace sky
