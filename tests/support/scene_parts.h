#pragma once

// The parts that the hand-built test scenes share, each made the way the game's scenes make it and
// under the scene contract's names: the city data, the coin manager and its labels, the credit
// window, the stage window, the grid with its cell template and the row of type buttons. A fixture
// calls them in the order its scene needs (creation order decides which set-up step runs first).

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "city_data/placed_building_record.h"
#include "platform/render/color.h"
#include "platform/ui/ui_builder.h"

namespace sky {
class BuildingData;
class BuildingSelectionUI;
class CellController;
class CoinsManager;
class Entity;
class GridCellSelector;
class ProgressionManager;
class Transform;
class UIButton;
class UICreditManager;
class UIText;
class World;
}  // namespace sky

namespace sky::testing {

inline constexpr Color kLightColor{0.9f, 0.9f, 0.9f, 1.0f};
inline constexpr Color kDarkColor{0.1f, 0.1f, 0.1f, 1.0f};
// One button per building type, as the planning scene has them.
inline constexpr int kTypeButtonCount = 9;

// Centred across its parent, at height y (a fraction of the parent), 400 x 120 canvas units.
UiPlacement At(float y);

// A new record object with these fields.
PlacedBuildingRecordPtr Record(const PlacedBuildingRecord& fields);

// "CityData": the access point and the holder of the city, as both scenes carry them.
BuildingData& AddCityData(World& world);

// A wall clock that stands still: no income creeps in between two looks at the balance.
void StopWallClock(World& world);

struct CoinsParts {
  CoinsManager* manager = nullptr;
  UIText* coinsText = nullptr;
  UIText* priceText = nullptr;  // null unless asked for
  UIText* popsText = nullptr;   // null unless asked for
};
// "CoinsText" (and "PriceText", "PopsText" when asked) under root, then the coin manager.
CoinsParts AddCoins(World& world, Transform& root, bool withPriceAndPopulation);
// The balance, replaced and stored as if the player had earned it.
void SetBalance(CoinsManager& coins, int32_t balance);

struct CreditWindowParts {
  UICreditManager* manager = nullptr;
  Entity* window = nullptr;
  UIButton* confirm = nullptr;
  UIButton* cancel = nullptr;
};
// "CreditWindow" with "CreditConfirmButton" and "CreditCancelButton", then the credit manager.
CreditWindowParts AddCreditWindow(World& world, Transform& root);

struct StageWindowParts {
  ProgressionManager* manager = nullptr;
  UIButton* advanceButton = nullptr;  // null unless asked for
  Entity* window = nullptr;
  UIText* text = nullptr;
  UIButton* confirm = nullptr;
  UIButton* cancel = nullptr;
};
// "AdvanceButton" (when asked), "StageWindow" with "StageText", "StageConfirmButton" and
// "StageCancelButton", then the stage manager.
StageWindowParts AddStageWindow(World& world, Transform& root, bool withAdvanceButton);

struct GridParts {
  static constexpr glm::vec3 kCellSize{0.9f, 0.2f, 0.9f};  // top face at height 0
  static constexpr glm::vec3 kCellCenter{0.0f, -0.1f, 0.0f};
  static constexpr glm::vec3 kFrameScale{1.1f, 1.0f, 1.1f};

  Transform* parent = nullptr;
  CellController* cellTemplate = nullptr;
  GridCellSelector* selector = nullptr;
};
// The grid parent "Grid" and the cell template: a box with a collider and, when asked, its highlight
// frame on a child. The selector follows with AddGridSelector, so that a scene can make other objects
// in between.
GridParts AddGridParentAndCell(World& world, bool cellFrame = true);
// "GridSelector", linked to the grid parent, the cell template and the stage manager (may be null).
GridCellSelector& AddGridSelector(World& world, GridParts& grid, ProgressionManager* stage);

struct TypeBarParts {
  BuildingSelectionUI* selection = nullptr;
  std::vector<UIButton*> buttons;
};
// The type row and its nine buttons "BuildingButton_0" to "BuildingButton_8" under root.
TypeBarParts AddTypeBar(World& world, Transform& root, GridCellSelector* grid,
                        const std::function<Color(int)>& buttonColor);

}  // namespace sky::testing
