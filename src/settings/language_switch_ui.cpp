/*
 * Steps from the language in use to the next one and shows its name on the button. Words holds the
 * language in use, which Refresh reads; the preference store only receives the choice here.
 */
#include "settings/language_switch_ui.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "platform/text/language.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "settings/language_choice.h"

namespace sky {

void LanguageSwitchUI::OnSetUp() {
  Refresh();
  if (bound_) return;
  bound_ = true;
  BindClick(button.get(), *this, &LanguageSwitchUI::Switch);
}

void LanguageSwitchUI::Switch() {
  const Language next = Languages::Next(Words::language());
  // The language is kept and set before the scene is loaded again, so that the new scene's texts
  // are written in it.
  LanguageChoice::Keep(world().System<StorageSystem>().prefs(), next);
  Words::SetLanguage(next);
  Log::Info("Language: " + std::string(Languages::Code(next)));
  Refresh();
  // With a null name, or in another scene, the switch ends with the Refresh above.
  if (reloadedScene && world().sceneName() == reloadedScene) world().LoadScene(reloadedScene);
}

void LanguageSwitchUI::Refresh() {
  const Language language = Words::language();
  const std::string name(Languages::NativeName(language));
  if (UIButton* b = button.get()) b->accessibleName = Words::Format(WordId::kLanguageName, name);
  // Refresh runs on each frame, so the label is set only when the name differs.
  if (UIText* text = label.get(); text && text->text() != name) text->SetText(name);
}

}  // namespace sky
