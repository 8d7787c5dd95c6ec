#pragma once

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/render/color.h"
#include "platform/ui/text_alignment.h"
#include "platform/ui/ui_event.h"

namespace sky {

// Which characters an input field takes.
enum class InputContentType {
  Standard,       // any character but line breaks and other control characters
  IntegerNumber,  // digits, and a '-' only as the first character
};

// A one-line text box the player types into. onValueChanged runs with the new text each time the
// text really changes, whether typed or written by the game; writing the text the field already
// holds runs nothing. Characters the content type does not take are dropped, from typed and from
// written text alike.
//
// Typing happens through the EventSystem: a press on the field focuses it, and focusing selects the
// whole text, so the first edit after it replaces the text. Each edit (one call of TypeText or
// DeleteBackward: a key, or a pasted or scripted string) is one change.
class UIInputField : public ComponentOf<UIInputField> {
 public:
  UIEvent<const std::string&> onValueChanged;
  // Runs with the text when the field loses the focus it had (a press elsewhere, the enter key, the
  // field hidden): the player's edit is over.
  UIEvent<const std::string&> onEndEdit;
  // What a screen reader and the keyboard's focus call it (the text it holds is said after it).
  std::string accessibleName;
  InputContentType contentType = InputContentType::Standard;
  float fontSize = 48.0f;  // canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  Color textColor{0.1f, 0.1f, 0.12f, 1.0f};

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  // One edit: the selection (after focusing, the whole text) or nothing is replaced by the
  // characters of `typed` that the content type takes.
  void TypeText(std::string_view typed);
  // One edit: removes the selection, or else the last character.
  void DeleteBackward();

  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable) { interactable_ = interactable; }

  bool focused() const { return focused_; }
  // True from focusing until the first edit.
  bool allSelected() const { return allSelected_; }

  // The text as this field's content type would keep it.
  std::string Filter(std::string_view text) const;

 private:
  friend class EventSystem;
  void SetFocused(bool focused);
  // Appends the characters of `typed` that may follow `text`.
  void AppendFiltered(std::string& text, std::string_view typed) const;
  void Replace(std::string text, bool notify);

  std::string text_;
  bool interactable_ = true;
  NotCopied<bool> focused_;
  NotCopied<bool> allSelected_;
};

}  // namespace sky
