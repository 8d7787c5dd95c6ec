/*
 * Gathers the world's drawable meshes into one item list and tests each against the camera's view.
 * Collect rebuilds everything on each call: items_ holds what can be drawn, on screen or not,
 * while opaque_ and transparent_ hold sorted indices into it for the visible ones. Two boxes grow
 * alongside, one round all items and one round the visible ones.
 */
#include "backend/scene_draw_list.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "platform/core/entity.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_drawer.h"
#include "platform/render/mesh_holder.h"

namespace sky {
namespace {

constexpr float kOpaqueAlpha = 0.999f;

// The flag lets the first box replace the default Bounds, which would otherwise be joined into the
// result.
void Grow(Bounds& bounds, bool& empty, const Bounds& box) {
  if (empty) {
    bounds = box;
    empty = false;
  } else {
    bounds.Encapsulate(box);
  }
}

// The drawn lead of the body that carries the object (its own, or its parent's), as a translation.
glm::mat4 LeadOf(const Entity& object, const std::vector<PhysicsWorld::DrawnLead>& leads) {
  // Starts at the object itself and climbs, so the nearest body with a lead wins; with none the
  // result is the identity.
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (const PhysicsWorld::DrawnLead& lead : leads)
      if (lead.object == &t->entity()) return glm::translate(glm::mat4(1.0f), lead.offset);
  }
  return glm::mat4(1.0f);
}

}  // namespace

bool SceneDrawList::Intersects(const glm::mat4& viewProjection, const Bounds& box) {
  const glm::mat4& m = viewProjection;
  // The six clip planes from the rows of the matrix; a box lies outside when its most positive
  // corner along some plane's normal is still behind it.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const std::array<glm::vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1,
                                        row3 - row1, row3 + row2, row3 - row2};
  // With an identity matrix, a box at x = 3 with extents 1 gives -3 + 1 + 1 = -1 on the plane row3
  // - row0 and is out; at x = 2 the sum is 0 and it stays. A box near a corner of the view may
  // pass though it is outside.
  for (const glm::vec4& p : planes) {
    const glm::vec3 n(p);
    const float reach = glm::dot(glm::abs(n), box.extents);
    if (glm::dot(n, box.center) + p.w + reach < 0.0f) return false;
  }
  return true;
}

void SceneDrawList::Collect(const World& world, const Camera& camera) {
  items_.clear();
  opaque_.clear();
  transparent_.clear();
  const glm::mat4 viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 forward = camera.transform().forward();
  bool sceneEmpty = true, visibleEmpty = true;
  sceneBounds_ = Bounds();
  visibleBounds_ = Bounds();
  const PhysicsWorld* physics = world.FindSystem<PhysicsWorld>();
  const std::vector<PhysicsWorld::DrawnLead>* leads = physics ? &physics->drawnLeads() : nullptr;
  for (const auto& object : world.objects()) {
    if (object->destroyed() || !object->activeInTree()) continue;
    const MeshDrawer* drawer = object->Get<MeshDrawer>();
    if (!drawer || !drawer->enabled()) continue;
    const MeshHolder* holder = object->Get<MeshHolder>();
    if (!holder || !holder->mesh) continue;
    const Color color = drawer->color();
    // Written as a negation so that a NaN alpha is dropped too.
    if (!(color.a > 0.0f)) continue;
    Item item;
    // Points at the holder's own member, so an item is good only while that holder lives.
    item.mesh = &holder->mesh;
    item.owner = object.get();
    item.model = object->transform().localToWorld();
    // Multiplied from the left, the lead shifts the object in world space; the bounds, depth and
    // visibility below must include it.
    if (leads && !leads->empty()) item.model = LeadOf(*object, *leads) * item.model;
    item.color = color;
    item.shading = drawer->shading;
    item.worldBounds = holder->mesh->bounds().Transformed(item.model);
    item.depth = glm::dot(item.worldBounds.center - eye, forward);
    item.visible = Intersects(viewProjection, item.worldBounds);
    Grow(sceneBounds_, sceneEmpty, item.worldBounds);
    if (item.visible) {
      Grow(visibleBounds_, visibleEmpty, item.worldBounds);
      (color.a >= kOpaqueAlpha ? opaque_ : transparent_).push_back(items_.size());
    }
    // Appended after its index was taken from size() above. Items out of view are kept because
    // they can still cast shadows into it.
    items_.push_back(item);
  }
  // Opaque goes near to far, so the depth test spares hidden pixels; transparent goes far to near,
  // as blending needs.
  std::sort(opaque_.begin(), opaque_.end(),
            [this](size_t a, size_t b) { return items_[a].depth < items_[b].depth; });
  std::sort(transparent_.begin(), transparent_.end(),
            [this](size_t a, size_t b) { return items_[a].depth > items_[b].depth; });
}

}  // namespace sky
