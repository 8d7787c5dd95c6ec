#include "platform/render/render_settings.h"

#include "platform/core/world.h"
#include "platform/render/directional_light.h"

namespace sky {

DirectionalLight* RenderSettings::sun() const {
  for (DirectionalLight* light : world().FindAll<DirectionalLight>())
    if (light->isActiveAndEnabled()) return light;
  return nullptr;
}

}  // namespace sky
