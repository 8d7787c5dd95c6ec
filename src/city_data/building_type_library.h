#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

// The catalogue of building types: per type index the block templates of the tower, the finished
// model of the planning grid and the colour that marks the cells where the type may be built. The
// lists are scene content; entry i of each belongs to type i. One persistent instance.
class BuildingTypeLibrary : public ComponentOf<BuildingTypeLibrary>,
                            public SingleInstance<BuildingTypeLibrary> {
 public:
  std::vector<Ref<Entity>> firstBlocks;         // the bottom block of the tower
  std::vector<Ref<Entity>> middleBlocks;        // every block between bottom and roof
  std::vector<Ref<Entity>> roofBlocks;          // the top block
  std::vector<Ref<Entity>> completedBuildings;  // the finished building on the grid
  std::vector<glm::vec4> frameColors;           // rgba 0..1; read at the type index directly

  // The template at idx, wrapping around the list's own length; null for an empty list, for a
  // negative index (with an error line) and for a template that no longer exists.
  Entity* GetFirstBlock(int32_t idx) const;
  Entity* GetMiddleBlock(int32_t idx) const;
  Entity* GetRoofBlock(int32_t idx) const;
  Entity* GetCompletedBuilding(int32_t idx) const;

  void OnCreate() override;
};

}  // namespace sky
