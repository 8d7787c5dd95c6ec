#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class UIImage;
class UIText;

// A sign on each life of the row, so a life that is left and one that is lost differ without their
// colours: a heart on a lit life, a cross on one the construction flow has turned black.
class LifeIcons : public ComponentOf<LifeIcons> {
 public:
  static constexpr const char* kLit = "\u2665";
  static constexpr const char* kLost = "\u00D7";

  // Entry i is the sign on life image i.
  std::vector<Ref<UIImage>> lives;
  std::vector<Ref<UIText>> signs;

  void OnFrame() override;
};

}  // namespace sky
