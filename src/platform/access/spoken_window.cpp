/*
 * Turns the visible tree of a window into one spoken text for the Announcer. OnStartRunning marks
 * the window as due; OnFrame then composes the text, compares it with the last one said and speaks
 * when it is due or has changed. Compose lets Collect gather texts and button names separately, so
 * that the buttons come last.
 */
#include "platform/access/spoken_window.h"

#include <vector>

#include "platform/access/announcer.h"
#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/text/words.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

std::string OneLine(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? ' ' : c;
  return out;
}

// The captions under a button, as one name.
void Caption(const Transform& t, std::string& out) {
  const Entity& o = t.entity();
  if (o.destroyed() || !o.activeInTree()) return;
  if (const UIText* text = o.Get<UIText>(); text && text->enabled() && !text->text().empty()) {
    if (!out.empty()) out += ' ';
    out += OneLine(text->text());
  }
  for (const Transform* child : t.children()) Caption(*child, out);
}

// A button ends the descent: its captions serve as its name and are not read among the texts as
// well. One that is not interactable is left out with everything under it, while a disabled button
// component is ignored and its captions count as plain texts.
void Collect(const Transform& t, std::string& texts, std::vector<std::string>& buttons) {
  const Entity& o = t.entity();
  if (o.destroyed() || !o.activeInTree()) return;
  if (const UIButton* button = o.Get<UIButton>(); button && button->enabled()) {
    if (!button->interactable()) return;
    std::string name = button->accessibleName;
    if (name.empty()) Caption(t, name);
    if (!name.empty()) buttons.push_back(std::move(name));
    return;
  }
  if (const UIText* text = o.Get<UIText>(); text && text->enabled())
    Announcer::AppendSentence(texts, OneLine(text->text()));
  for (const Transform* child : t.children()) Collect(*child, texts, buttons);
}

}  // namespace

void SpokenWindow::OnStartRunning() {
  // Said once its texts are filled in: the window is often shown before its figures are set.
  due_ = true;
  world().System<Announcer>();
}

void SpokenWindow::OnFrame() {
  if (!due_ && !followChanges) return;
  std::string text = Compose();
  // A due window passes even an unchanged text on, so it speaks when shown again.
  if (!due_ && text == said_) return;
  due_ = false;
  world().System<Announcer>().Say(text);
  said_ = std::move(text);
}

std::string SpokenWindow::Compose() const {
  // A notice that is a button as a whole says its text alone.
  if (const UIButton* whole = entity().Get<UIButton>()) {
    std::string name = whole->accessibleName;
    if (name.empty()) Caption(entity().transform(), name);
    return name;
  }
  std::string texts;
  std::vector<std::string> buttons;
  Collect(entity().transform(), texts, buttons);
  if (buttons.empty()) return texts;
  std::string list(Words::Text(WordId::kButtonsList));
  for (size_t i = 0; i < buttons.size(); ++i) list += (i ? ", " : "") + buttons[i];
  Announcer::AppendSentence(texts, list);
  return texts;
}

}  // namespace sky
