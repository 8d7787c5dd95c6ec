#include "construction/drop_feedback.h"

#include <algorithm>

#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "construction_view/camera_shake.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "settings/vibration_switch_ui.h"

namespace sky {

void DropFeedback::OnSetUp() {
  // Made here, not at the first pulse: a miss arrives inside the physics step, where the world's
  // systems must not change.
  world().System<Haptics>();
  Draw();
  if (subscribed_) return;
  subscribed_ = true;
  // The tower and the flow live as long as this scene: the handlers check that this is still there.
  Ref<DropFeedback> self(this);
  if (TowerManager* tower = TowerManager::Instance())
    tower->onPulledIntoLine.Connect([self] {
      if (DropFeedback* f = self.get()) f->ShowPerfect();
    });
  if (ConstructionManager* manager = ConstructionManager::Instance())
    manager->onMiss.Connect([self] {
      if (DropFeedback* f = self.get()) f->ShowMiss();
    });
}

void DropFeedback::ShowPerfect() {
  Show(Kind::Perfect, kPerfectText, perfectColor, kPerfectPulseMilliseconds);
}

void DropFeedback::ShowMiss() {
  Show(Kind::Miss, kMissText, missColor, kMissPulseMilliseconds);
  if (CameraShake* s = shake.get()) s->Shake(missShakeAmplitude, missShakeSeconds);
}

void DropFeedback::Show(Kind kind, const std::string& text, Color color, int32_t pulseMilliseconds) {
  kind_ = kind;
  color_ = color;
  remaining_ = seconds;
  UIText::SetText(word, text);
  VibrationSwitchUI::Pulse(world(), pulseMilliseconds);
  Draw();
}

void DropFeedback::OnFrame() {
  if (remaining_ <= 0.0f) return;
  remaining_ = std::max(remaining_ - world().time().deltaTime, 0.0f);
  Draw();
}

void DropFeedback::Draw() {
  const float left = seconds > 0.0f ? remaining_ / seconds : 0.0f;
  const bool on = left > 0.0f;
  if (UIImage* f = flash.get()) {
    // The flash is gone in the first third; the word stays readable for the rest. Calm motion has no
    // flash: a faint tint that fades over the whole show.
    const bool calm = ReducedMotion::IsCalm(world());
    const float fade = calm ? left * ReducedMotion::kCalmFlash : std::clamp(left * 3.0f - 2.0f, 0.0f, 1.0f);
    f->entity().SetActive(on && fade > 0.0f);
    f->SetColor(Color(color_->r, color_->g, color_->b, flashAlpha * fade));
  }
  if (Entity* p = plate.get()) p->SetActive(on);
  if (UIText* w = word.get()) {
    w->entity().SetActive(on);
    w->SetColor(Color(color_->r, color_->g, color_->b, std::clamp(left * 2.0f, 0.0f, 1.0f)));
  }
}

}  // namespace sky
