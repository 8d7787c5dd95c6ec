/*
 * Edits the text of an input field. Typed and set text passes the content filter, and changes end
 * in Replace, which stores them and tells the listeners unless asked not to.
 */
#include "platform/ui/ui_input_field.h"

namespace sky {

void UIInputField::AppendFiltered(std::string& text, std::string_view typed) const {
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    if (contentType == InputContentType::IntegerNumber) {
      // A minus counts only at the very start: "-12-3" becomes "-123".
      if ((c >= '0' && c <= '9') || (c == '-' && text.empty())) text.push_back(c);
    } else if (byte >= 0x20 && byte != 0x7f) {
      text.push_back(c);
    }
  }
}

std::string UIInputField::Filter(std::string_view text) const {
  std::string out;
  AppendFiltered(out, text);
  return out;
}

void UIInputField::Replace(std::string text, bool notify) {
  // Setting the same text again calls no listener.
  if (text == text_) return;
  text_ = std::move(text);
  // The text handed out is a copy: a listener may write the field again.
  if (notify) onValueChanged.Invoke(std::string(text_));
}

void UIInputField::SetText(std::string_view text) {
  Replace(Filter(text), true);
}

void UIInputField::SetTextWithoutNotify(std::string_view text) {
  Replace(Filter(text), false);
}

void UIInputField::TypeText(std::string_view typed) {
  std::string next = allSelected_ ? std::string() : text_;
  allSelected_ = false;
  AppendFiltered(next, typed);
  Replace(std::move(next), true);
}

void UIInputField::DeleteBackward() {
  std::string next = text_;
  if (allSelected_) {
    next.clear();
  } else if (!next.empty()) {
    // Never leave half of a multi-byte character behind.
    size_t end = next.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(next[end]) & 0xC0) == 0x80) --end;
    // For "a" and a two-byte letter, end steps from 2 back to 1, leaving "a".
    next.erase(end);
  }
  allSelected_ = false;
  Replace(std::move(next), true);
}

void UIInputField::SetFocused(bool focused) {
  const bool ended = focused_ && !focused;
  focused_ = focused;
  // Gaining focus selects everything, so the first typing replaces the old text.
  allSelected_ = focused;
  // A copy: a listener may write the field.
  if (ended) onEndEdit.Invoke(std::string(text_));
}

}  // namespace sky
