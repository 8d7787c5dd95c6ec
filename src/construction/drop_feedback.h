#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"
#include "platform/render/color.h"
#include "platform/text/word.h"

namespace sky {

class CameraShake;
class UIImage;
class UIText;

// What the player sees and feels of a drop that counts: a perfect one (pulled into line, a life
// back) and a miss (a life gone). Each gets a short word and a flash of colour over the scene; a
// miss also knocks the camera, and each gives a short pulse of the device's vibration when the
// player's switch is on. The word says what happened, so the colour is never the only cue. It stands
// on the top of the tower, where the eye follows the block, and never over the drone.
class DropFeedback : public ComponentOf<DropFeedback> {
 public:
  static constexpr Word kPerfectText{WordId::kPerfect};
  static constexpr Word kMissText{WordId::kMiss};
  static constexpr int32_t kPerfectPulseMilliseconds = 30;
  static constexpr int32_t kMissPulseMilliseconds = 120;
  // Canvas units kept free between the word's plate and the drone's centre.
  static constexpr float kDroneClearance = 260.0f;

  enum class Kind { None, Perfect, Miss };

  Ref<UIImage> flash;  // a full-screen image that takes no pointer
  Ref<UIText> word;
  // What carries the word (a dark plate that keeps it readable over any sky), shown with it; unset:
  // the word alone.
  Ref<Entity> plate;
  Ref<CameraShake> shake;
  // What the word keeps clear of: the drone and the block it carries.
  Ref<Transform> drone;
  Color perfectColor{1.0f, 0.84f, 0.25f, 1.0f};
  Color missColor{1.0f, 0.42f, 0.40f, 1.0f};
  float flashAlpha = 0.35f;
  float seconds = 0.8f;
  float missShakeAmplitude = 0.35f;
  float missShakeSeconds = 0.35f;

  void OnSetUp() override;
  void OnFrame() override;

  void ShowPerfect();
  void ShowMiss();

  // The last feedback given, and the time left of its show.
  Kind lastKind() const { return kind_; }
  bool showing() const { return remaining_ > 0.0f; }

 private:
  void Show(Kind kind, const std::string& text, Color color, int32_t pulseMilliseconds);
  void Draw();
  // Puts the plate on the tower's top, below the drone.
  void Place();

  // Kind{} is None; Color{} is clear.
  NotCopied<Kind> kind_;
  NotCopied<Color> color_;
  NotCopied<float> remaining_;
  NotCopied<bool> subscribed_;
};

}  // namespace sky
