/*
 * Steps the text size and shows the one in use. The store keeps it as a percentage, while the
 * world's TextSize holds the size in effect: Apply copies the first into the second, Step writes
 * both, and Refresh reads only TextSize. Set-up does not call Apply, so the button shows whatever
 * TextSize already holds.
 */
#include "settings/text_size_switch_ui.h"

#include <string>

#include "city_data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {

TextSize::Size TextSizeSwitchUI::Choice(const PreferenceStore& prefs) {
  return TextSize::FromPercent(prefs.GetInt(PreferenceKeys::kTextSize, PreferenceKeys::kDefaultTextSize));
}

void TextSizeSwitchUI::Apply(World& world) {
  world.System<TextSize>().Set(Choice(world.System<StorageSystem>().prefs()));
}

void TextSizeSwitchUI::OnSetUp() {
  Refresh();
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &TextSizeSwitchUI::Step);
}

void TextSizeSwitchUI::Step() {
  TextSize& text = world().System<TextSize>();
  const TextSize::Size next = TextSize::Next(text.size());
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  // Stored as the step's percentage because Choice reads the number back through FromPercent.
  prefs.SetInt(PreferenceKeys::kTextSize, TextSize::StepOf(next).percent);
  prefs.Save();
  text.Set(next);
  Refresh();
}

void TextSizeSwitchUI::Refresh() {
  // A world without a TextSize system is accepted here and shown as Normal, as is each size other
  // than Large.
  const TextSize* text = world().FindSystem<TextSize>();
  const bool large = text && text->size() == TextSize::Size::Large;
  const std::string name(Words::Text(large ? WordId::kTextSizeLarge : WordId::kTextSizeNormal));
  if (UIButton* b = button.get()) {
    const std::string spoken = Words::Format(WordId::kTextSizeName, name);
    // The spoken name is built on each frame but assigned only when it differs, like the label
    // below.
    if (b->accessibleName != spoken) b->accessibleName = spoken;
  }
  if (UIText* t = label.get(); t && t->text() != name) t->SetText(name);
}

}  // namespace sky
