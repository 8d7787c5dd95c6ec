/*
 * Ties a scene's button to the sound manager's switch. Set-up first merges the scene's sources
 * into the manager's list, then binds the click and paints the button. The switch itself lives in
 * the manager, so Refresh reads it there each time.
 */
#include "sound/sound_button_ui.h"

#include <algorithm>

#include "platform/core/entity.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "sound/sound_manager.h"

namespace sky {

UIButton* SoundButtonUI::Button() const {
  if (UIButton* linked = button.get()) return linked;
  return entity().Get<UIButton>();
}

void SoundButtonUI::OnSetUp() {
  HandSourcesToManager();
  // bound_ is set only once a button is found, so a set-up that finds none leaves the binding to a
  // later one.
  if (!bound_) {
    if (UIButton* b = Button()) {
      bound_ = true;
      BindClick(b, *this, &SoundButtonUI::OnClick);
    }
  }
  Refresh();
}

void SoundButtonUI::HandSourcesToManager() {
  SoundManager* manager = SoundManager::Instance();
  // Without a manager the scene's sources are left as they are.
  if (!manager) return;
  std::vector<Ref<AudioSource>>& list = manager->additionalAudioSources;
  // The sources of scenes gone by read as missing: drop them so the list does not grow each load.
  std::erase_if(list, [](const Ref<AudioSource>& source) { return !source; });
  for (const Ref<AudioSource>& source : sceneAudioSources) {
    if (!source) continue;
    // The search keeps the list free of repeats when set-up runs again or a source is linked
    // twice.
    if (std::find(list.begin(), list.end(), source) == list.end()) list.push_back(source);
  }
  // Sets the switch to the value it already has: the point is to apply it to the sources just
  // added. Unlike the toggle, this writes no log line.
  manager->SetAdditionalSoundsEnabled(manager->isAdditionalSoundsEnabled);
}

void SoundButtonUI::OnClick() {
  if (SoundManager* manager = SoundManager::Instance()) manager->ToggleAdditionalSounds();
  // Shows the flipped switch at once instead of waiting for the next frame.
  Refresh();
}

void SoundButtonUI::Refresh() {
  const SoundManager* manager = SoundManager::Instance();
  const bool on = !manager || manager->isAdditionalSoundsEnabled;
  if (UIButton* b = Button()) {
    if (UIImage* image = b->targetImage()) image->SetColor(on ? onColor : offColor);
    b->accessibleName = on ? kOnName : kOffName;
  }
  if (UIText* text = label.get()) text->SetText(on ? kOnCaption : kOffCaption);
}

}  // namespace sky
