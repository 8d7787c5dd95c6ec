/*
 * Registers a source that lists the grid's lit cells as accessible controls. Each run reads the
 * selector's current state, so cells rebuilt after set-up are found without registering again. A
 * lit cell's top face is projected to a screen rectangle, whose middle must be on the screen and
 * clear of the UI for the cell to be listed.
 */
#include "planning/grid_cell_access.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "planning/cell_controller.h"
#include "planning/grid_cell_selector.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/text/words.h"
#include "platform/ui/accessible_controls.h"
#include "platform/ui/event_system.h"

namespace sky {
namespace {

// Reads the frame's own active flag, as GridCellSelector::OnCellClicked does, so both agree on
// which cells are lit.
bool Lit(const CellController& cell) {
  const MeshDrawer* frame = cell.frameMesh.get();
  return frame && frame->entity().active();
}

// The cell's outline as the camera shows it, or nothing when any of it is behind the camera.
std::optional<Rect> OnScreen(const Camera& camera, const CellController& cell, const Bounds& box,
                             glm::vec2 screen) {
  const glm::vec3 at = cell.entity().transform().position();
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const glm::vec2 corner : std::array<glm::vec2, 4>{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}}) {
    // The box is measured from the template, so it gives only half-widths and top height; the cell
    // gives the centre. With at.x 4 and extents.x 0.5, the corners lie at 3.5 and 4.5.
    const glm::vec3 seen = camera.ScreenPointOf(
        glm::vec3(at.x + corner.x * box.extents.x, box.Max().y, at.z + corner.y * box.extents.z));
    if (seen.z <= 0.0f) return std::nullopt;
    lo = glm::min(lo, glm::vec2(seen));
    hi = glm::max(hi, glm::vec2(seen));
  }
  const glm::vec2 middle = (lo + hi) * 0.5f;
  if (middle.x < 0.0f || middle.y < 0.0f || middle.x >= screen.x || middle.y >= screen.y) return std::nullopt;
  return Rect{lo, hi - lo};
}

}  // namespace

void GridCellAccess::OnSetUp() {
  Ref<GridCellSelector> grid(entity().Get<GridCellSelector>());
  world().System<AccessibleControls>().AddSource(
      *this, [grid, &w = world()](std::vector<AccessibleControl>& out) {
        GridCellSelector* g = grid.get();
        const Camera* camera = g ? g->mainCamera.get() : nullptr;
        if (!g || !camera || !g->selectionActive) return;
        EventSystem& events = w.System<EventSystem>();
        for (const auto& column : g->cells) {
          for (const auto& ref : column) {
            const CellController* cell = ref.get();
            if (!cell || !Lit(*cell)) continue;
            const auto rect = OnScreen(*camera, *cell, g->CellBounds(), w.screenSize());
            // Tested at the middle only: UI over just a corner does not drop the cell.
            if (!rect || events.RaycastAt(rect->center())) continue;
            const int x = cell->x, y = cell->y;
            out.push_back({"cell " + std::to_string(x) + " " + std::to_string(y),
                           Words::Format(WordId::kCellName, x, y), AccessibleControl::Role::Cell, *rect,
                           [grid, x, y] {
                             // Keeps coordinates, not the cell, because UpdateGridSize destroys
                             // the cells and builds new ones.
                             if (GridCellSelector* s = grid.get()) s->PickCell(x, y);
                           },
                           nullptr});
          }
        }
      });
}

}  // namespace sky
