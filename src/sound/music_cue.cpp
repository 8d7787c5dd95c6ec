/*
 * Reports whether a listed window is open; missing, destroyed and inactive ones do not count.
 */
#include "sound/music_cue.h"

namespace sky {

bool MusicCue::AnyWindowOpen() const {
  for (const Ref<Entity>& link : windows) {
    const Entity* window = link.get();
    if (window && !window->destroyed() && window->activeInTree()) return true;
  }
  return false;
}

}  // namespace sky
