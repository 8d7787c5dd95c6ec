#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

// What a scene asks of the music: which track plays while it is on, and the windows over which the
// music steps back (it fades low while any of them is open). One per scene; the music player reads it.
class MusicCue : public ComponentOf<MusicCue>, public SingleInstance<MusicCue> {
 public:
  enum class Track { Island, Construction };

  Track track = Track::Island;
  std::vector<Ref<Entity>> windows;

  void OnCreate() override { ClaimInstanceReplacing(*this); }

  bool AnyWindowOpen() const;
};

}  // namespace sky
