#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/entity.h"
#include "platform/core/ref.h"

namespace sky {

// Which object of a template tree became which object of its copy. A component whose links point
// into its own tree (a cell to its frame, say) re-points them with Remap, so that every copy works on
// its own parts; links to anything outside the tree are kept as they are.
class CopyLinks {
 public:
  void Add(const Entity& original, Entity& copy) { pairs_.emplace_back(&original, &copy); }

  // The counterpart in the copy of an object of the template tree; null for objects outside it.
  Entity* CopyOf(const Entity& original) const {
    for (const auto& [from, to] : pairs_)
      if (from == &original) return to;
    return nullptr;
  }

  template <class T>
  void Remap(Ref<T>& link) const {
    T* target = link.get();
    if (!target) return;
    if constexpr (std::is_base_of_v<Entity, T>) {
      if (Entity* copy = CopyOf(*target)) link = Ref<T>(static_cast<T*>(copy));
    } else if constexpr (std::is_same_v<std::remove_const_t<T>, Transform>) {
      if (Entity* copy = CopyOf(target->entity())) link = Ref<T>(&copy->transform());
    } else {
      // Components are copied in order, so the counterpart sits at the same index.
      const Entity& owner = target->entity();
      Entity* copy = CopyOf(owner);
      if (!copy) return;
      const auto& originals = owner.components();
      for (size_t i = 0; i < originals.size() && i < copy->components().size(); ++i)
        if (originals[i].get() == target) link = Ref<T>(dynamic_cast<T*>(copy->components()[i].get()));
    }
  }

  const std::vector<std::pair<const Entity*, Entity*>>& pairs() const { return pairs_; }

 private:
  std::vector<std::pair<const Entity*, Entity*>> pairs_;
};

}  // namespace sky
