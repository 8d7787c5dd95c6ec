#include "scenes/sound_button_builder.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "scene_names/scene_names.h"
#include "sound/sound_button_ui.h"

namespace sky {

SoundButtonUI& SoundButtonBuilder::Build(World& world, Transform& parent, const UiPlacement& at,
                                         std::vector<Ref<AudioSource>> sceneSources) {
  SoundButtonUI defaults;
  UIButton& button = UiBuilder::Button(world, SceneNames::kSoundButton, parent, at, defaults.onColor,
                                       SoundButtonUI::kOnCaption, kFontSize);
  Entity& object = button.entity();
  SoundButtonUI& ui = object.Add<SoundButtonUI>();
  ui.button = Ref<UIButton>(&button);
  // The scene may start with the button hidden: the caption is found among inactive children too.
  ui.label = Ref<UIText>(object.GetInChildren<UIText>(/*includeInactive=*/true));
  ui.sceneAudioSources = std::move(sceneSources);
  return ui;
}

}  // namespace sky
