/*
 * Draws the shift from the world's random generator at set-up, leaving Y and Z alone.
 */
#include "construction_view/back_image_mov.h"

#include "platform/core/world.h"

namespace sky {

void BackImageMov::OnSetUp() {
  const float shift = world().random().Range(-m, m);
  glm::vec3 position = transform().position();
  position.x += shift;
  transform().SetPosition(position);
}

}  // namespace sky
