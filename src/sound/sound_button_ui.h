#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"
#include "platform/text/word.h"

namespace sky {

class UIButton;
class UIText;

// A scene's sound button: a click flips the sound manager's switch of the additional sounds, and the
// button shows the switch (colour and caption) whatever changed it. The manager outlives the scene
// but this scene's own additional sources do not, so at set-up the button hands them to the manager
// and has them follow the switch as it stands: a player who switched the sounds off in one scene
// does not hear them come back in the next.
class SoundButtonUI : public ComponentOf<SoundButtonUI> {
 public:
  static constexpr Word kOnCaption{WordId::kSoundOnCaption};
  static constexpr Word kOffCaption{WordId::kSoundOffCaption};
  // What a screen reader calls the button in each state.
  static constexpr Word kOnName{WordId::kSoundOnName};
  static constexpr Word kOffName{WordId::kSoundOffName};

  // The button and its caption; an empty button link means the button on this object.
  Ref<UIButton> button;
  Ref<UIText> label;
  // This scene's additional sources (ambience, hums) that the switch turns on and off.
  std::vector<Ref<AudioSource>> sceneAudioSources;
  Color onColor{0.25f, 0.50f, 0.85f, 1.0f};
  Color offColor{0.45f, 0.46f, 0.50f, 1.0f};

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  // The click: flips the switch and shows it.
  void OnClick();
  // Shows the switch as it stands (on when there is no manager).
  void Refresh();

 private:
  UIButton* Button() const;
  void HandSourcesToManager();

  NotCopied<bool> bound_;
};

}  // namespace sky
