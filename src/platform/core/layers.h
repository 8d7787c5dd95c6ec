#pragma once

#include <cstdint>
#include <string_view>

namespace sky {

// Object layers: 32 of them, the ones the game uses named. Queries such as ray casts take a mask
// with one bit per layer, so a caller can pick the layers it wants to see.
inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;  // everything not named below
inline constexpr int kWaterLayer = 1;    // the sea under the island, what the planning camera drags on
inline constexpr int kUILayer = 2;       // canvases and their elements

// The mask bit of a layer; 0 for an index outside 0..31, so a bad index selects nothing.
constexpr uint32_t LayerBit(int index) {
  return index >= 0 && index < kLayerCount ? (uint32_t{1} << index) : 0u;
}

inline constexpr uint32_t kNoLayers = 0u;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Index of a named layer ("Default", "Water", "UI"), or -1 with an error line for a name that is
// no layer.
int LayerIndex(std::string_view name);

// Name of a layer, or an empty text for an unnamed or out-of-range index.
std::string_view LayerName(int index);

// The mask of the named layers, e.g. LayerMask("Default", "Water"); an unknown name adds nothing.
template <class... Names>
uint32_t LayerMask(const Names&... names) {
  return (kNoLayers | ... | LayerBit(LayerIndex(std::string_view(names))));
}

}  // namespace sky
