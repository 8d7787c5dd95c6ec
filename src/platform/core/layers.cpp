/*
 * Translates between layer names and indices by searching one small table in both directions.
 */
#include "platform/core/layers.h"

#include <array>
#include <string>

#include "platform/core/log.h"

namespace sky {
namespace {

struct NamedLayer {
  std::string_view name;
  int index;
};

constexpr std::array<NamedLayer, 3> kNamedLayers = {{
    {"Default", kDefaultLayer},
    {"Water", kWaterLayer},
    {"UI", kUILayer},
}};

}  // namespace

int LayerIndex(std::string_view name) {
  for (const NamedLayer& layer : kNamedLayers)
    if (layer.name == name) return layer.index;
  Log::Error("Layer \"" + std::string(name) + "\" does not exist.");
  // LayerBit turns -1 into 0, so LayerMask can combine the result unchecked.
  return -1;
}

std::string_view LayerName(int index) {
  for (const NamedLayer& layer : kNamedLayers)
    if (layer.index == index) return layer.name;
  // Unlike a failed name lookup, an unnamed index such as 5 logs nothing.
  return {};
}

}  // namespace sky
