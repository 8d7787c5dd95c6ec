#pragma once

#include <string>
#include <vector>

namespace sky {

// A sound: mono samples (-1 to 1) at a sample rate. Clips are made once (by the scene art) and
// shared read-only as std::shared_ptr<const AudioClip>.
class AudioClip {
 public:
  static constexpr int kDefaultSampleRate = 44100;

  // A sample rate that is not positive is an error line, and the default rate is used.
  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kDefaultSampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  // Seconds.
  float duration() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

}  // namespace sky
