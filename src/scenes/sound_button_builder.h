#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_builder.h"

namespace sky {

class SoundButtonUI;
class Transform;
class World;

// The "SoundButton" both scenes carry: a button (at least 150 canvas units tall where the scene
// places it) whose caption "SoundButtonLabel" and colour show the switch of the additional sounds,
// and a click that flips it. `sceneSources` are the scene's own additional sources.
class SoundButtonBuilder {
 public:
  static constexpr float kFontSize = 44.0f;

  static SoundButtonUI& Build(World& world, Transform& parent, const UiPlacement& at,
                              std::vector<Ref<AudioSource>> sceneSources = {});
};

}  // namespace sky
