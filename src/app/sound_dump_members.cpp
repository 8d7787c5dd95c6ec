#include "app/sound_dump_members.h"

#include "app/state_dump.h"
#include "platform/audio/audio_output.h"
#include "platform/core/world.h"

namespace sky {
namespace {

nlohmann::json Sound(World& world) {
  const AudioOutput* output = world.FindSystem<AudioOutput>();
  const bool silenced = output && output->silenced();
  if (!output || output->clipsPlayed() == 0)
    return {{"clipsPlayed", 0}, {"lastClip", nullptr}, {"silenced", silenced}};
  return {{"clipsPlayed", output->clipsPlayed()}, {"lastClip", output->lastClip()}, {"silenced", silenced}};
}

}  // namespace

void SoundDumpMembers::Add(StateDump& dump) {
  dump.Set("sound", Sound);
}

}  // namespace sky
