#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class UIImage;
class UIText;

// A sign on each life of the row, so a life that is left and one that is lost differ without their
// colours: a heart on a lit life, a cross on one the construction flow has turned black. When every
// heart is gone, a line says so plainly: the next miss ends the construction.
class LifeIcons : public ComponentOf<LifeIcons> {
 public:
  static constexpr const char* kLit = "\u2665";
  static constexpr const char* kLost = "\u00D7";
  static constexpr Word kLastChanceText{WordId::kLastChance};

  // Entry i is the sign on life image i.
  std::vector<Ref<UIImage>> lives;
  std::vector<Ref<UIText>> signs;
  // Shown while no life is left and the construction goes on.
  Ref<Entity> lastChance;

  void OnFrame() override;
};

}  // namespace sky
