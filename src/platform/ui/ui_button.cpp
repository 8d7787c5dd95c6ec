#include "platform/ui/ui_button.h"

#include "platform/core/entity.h"
#include "platform/ui/ui_image.h"

namespace sky {

UIButton::UIButton(const UIButton& other)
    : ComponentOf<UIButton>(other),
      clicked(other.clicked),
      accessibleName(other.accessibleName),
      pressedTint(other.pressedTint),
      disabledTint(other.disabledTint),
      interactable_(other.interactable_) {
  // A copy has a fresh object; only a link to an image elsewhere carries over.
  const UIImage* linked = other.targetImage_.get();
  if (linked && &linked->entity() != &other.entity()) targetImage_ = other.targetImage_;
}

void UIButton::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  ApplyTint();
}

UIImage* UIButton::targetImage() const {
  if (UIImage* linked = targetImage_.get()) return linked;
  return entity().Get<UIImage>();
}

void UIButton::SetTargetImage(UIImage* image) {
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
