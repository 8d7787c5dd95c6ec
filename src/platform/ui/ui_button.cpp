/*
 * Keeps the button's state and passes it to the target image as a tint. Each change of state or
 * target ends in ApplyTint, while Click runs the listeners.
 */
#include "platform/ui/ui_button.h"

#include "platform/core/copy_links.h"
#include "platform/core/entity.h"
#include "platform/ui/ui_image.h"

namespace sky {

void UIButton::RemapLinks(const CopyLinks& links) {
  links.Remap(targetImage_);
}

void UIButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  // A held button that is disabled must not look pressed once it is enabled again.
  if (!interactable) pressed_ = false;
  ApplyTint();
}

UIImage* UIButton::targetImage() const {
  // An empty link falls back to the image on this object.
  if (UIImage* linked = targetImage_.get()) return linked;
  return entity().Get<UIImage>();
}

void UIButton::SetTargetImage(UIImage* image) {
  // Must come before the link changes, or the old image would keep this button's tint.
  if (UIImage* old = targetImage()) old->SetTint(Color(1.0f));
  targetImage_ = Ref<UIImage>(image);
  ApplyTint();
}

Color UIButton::color() const {
  const UIImage* image = targetImage();
  return image ? image->color() : Color(1.0f);
}

Color UIButton::shownColor() const {
  const UIImage* image = targetImage();
  return image ? image->shownColor() : Color(1.0f);
}

void UIButton::Click() {
  if (!interactable_ || !isRunning()) return;
  clicked.Invoke();
}

void UIButton::SetPressed(bool pressed) {
  pressed_ = pressed && interactable_;
  ApplyTint();
}

Color UIButton::tint() const {
  return !interactable_ ? disabledTint : pressed_ ? pressedTint : Color(1.0f);
}

void UIButton::ApplyTint() {
  if (UIImage* image = targetImage()) image->SetTint(tint());
}

}  // namespace sky
