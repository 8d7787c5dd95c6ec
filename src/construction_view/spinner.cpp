/*
 * Each frame multiplies a small local Y turn onto the rotation and normalizes the result, so
 * rounding errors do not build up.
 */
#include "construction_view/spinner.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/math/motion.h"

namespace sky {

void Spinner::OnFrame() {
  const float step = degreesPerSecond * world().time().deltaTime * kDegToRad;
  Transform& t = transform();
  t.SetLocalRotation(glm::normalize(t.localRotation() * glm::angleAxis(step, glm::vec3(0.0f, 1.0f, 0.0f))));
}

}  // namespace sky
