/*
 * Builds a sound from its name and samples and makes sure its sample rate is positive.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/log.h"

namespace sky {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
  if (sampleRate_ <= 0) {
    Log::Error("Audio clip \"" + name_ + "\" has the sample rate " + std::to_string(sampleRate_) +
               "; using " + std::to_string(kDefaultSampleRate) + ".");
    // duration() divides by this rate, so zero must not stay.
    sampleRate_ = kDefaultSampleRate;
  }
}

}  // namespace sky
