#include "construction/drop_feedback.h"

#include <algorithm>

#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "construction_view/camera_shake.h"
#include "platform/access/reduced_motion.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/haptics/haptics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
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

void DropFeedback::Place() {
  Entity* p = plate.get();
  UIRect* rect = p ? p->Get<UIRect>() : nullptr;
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  const Camera* camera = Camera::Main(world());
  const TowerManager* tower = TowerManager::Instance();
  if (!canvas || !camera || !tower) return;
  const Transform* top = tower->placedBlocks.empty() ? nullptr : tower->placedBlocks.back().get();
  if (!top) top = tower->towerRoot.get();
  if (!top) return;
  const float scale = std::max(canvas->scaleFactor(), 1e-6f);
  const glm::vec2 size = canvas->size();
  const glm::vec3 at = camera->ScreenPointOf(top->position());
  if (at.z <= 0.0f) return;
  glm::vec2 centre = glm::vec2(at) / scale;
  const float half = rect->sizeBeyondAnchors.y * 0.5f;
  // Clear of the drone and of what hangs under it: below them, whatever the screen's shape.
  if (const Transform* d = drone.get()) {
    const glm::vec3 dronePoint = camera->ScreenPointOf(d->position());
    const float clearance = half + kDroneClearance;
    if (dronePoint.z > 0.0f && centre.y > dronePoint.y / scale - clearance)
      centre.y = dronePoint.y / scale - clearance;
  }
  const float halfWidth = rect->sizeBeyondAnchors.x * 0.5f;
  centre.x = size.x > 2.0f * halfWidth ? std::clamp(centre.x, halfWidth, size.x - halfWidth) : size.x * 0.5f;
  centre.y = std::max(centre.y, half);
  rect->anchorMin = rect->anchorMax = glm::vec2(0.0f);
  rect->pivot = glm::vec2(0.5f);
  rect->offsetFromAnchors = centre;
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
  if (on) Place();
  if (UIText* w = word.get()) {
    w->entity().SetActive(on);
    w->SetColor(Color(color_->r, color_->g, color_->b, std::clamp(left * 2.0f, 0.0f, 1.0f)));
  }
}

}  // namespace sky
