#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/ui/text_alignment.h"

namespace sky {

// A text label drawn inside its object's UIRect; "\n" breaks a line. Labels never take the pointer.
class UIText : public ComponentOf<UIText> {
 public:
  UIText() = default;
  explicit UIText(std::string text) : text_(std::move(text)) {}

  float fontSize = 48.0f;  // canvas units, the height of a line
  TextAlignment alignment = TextAlignment::MiddleCenter;

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  // Sets the text of a linked label; a link left unset (or to a removed label) is skipped.
  static void SetText(const Ref<UIText>& label, std::string text) {
    if (UIText* t = label.get()) t->SetText(std::move(text));
  }

  Color color() const { return color_; }
  void SetColor(Color color) { color_ = color; }

 private:
  std::string text_;
  Color color_{0.1f, 0.1f, 0.12f, 1.0f};
};

}  // namespace sky
