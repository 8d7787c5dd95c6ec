#pragma once

namespace sky {

struct PhysicsBody;  // the physics world's own record of a body; opaque outside the physics module

// A component's link to its body in the physics world. A copy starts unlinked: a template copy gets
// a body of its own when it is enabled, never the original's.
class BodyHandle {
 public:
  BodyHandle() = default;
  BodyHandle(const BodyHandle& /*other*/) {}
  BodyHandle& operator=(const BodyHandle& /*other*/) { return *this; }

  PhysicsBody* get() const { return body_; }
  void Set(PhysicsBody* body) { body_ = body; }
  explicit operator bool() const { return body_ != nullptr; }

 private:
  PhysicsBody* body_ = nullptr;
};

}  // namespace sky
