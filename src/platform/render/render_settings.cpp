/*
 * Searches for the sun at each call, so a light that stops running is passed over at once.
 */
#include "platform/render/render_settings.h"

#include "platform/core/world.h"
#include "platform/render/directional_light.h"

namespace sky {

DirectionalLight* RenderSettings::sun() const {
  return world().FindFirstWhere<DirectionalLight>([](const DirectionalLight& l) { return l.isRunning(); });
}

}  // namespace sky
