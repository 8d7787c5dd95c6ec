#include "construction/life_icons.h"

#include <algorithm>

#include "construction/construction_manager.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

void LifeIcons::OnFrame() {
  const Color black(0.0f, 0.0f, 0.0f, 1.0f);
  for (size_t i = 0; i < std::min(lives.size(), signs.size()); ++i) {
    const UIImage* life = lives[i].get();
    UIText* sign = signs[i].get();
    if (!life || !sign) continue;
    // The flow gives a lost life opaque black and a lit one its own colour back.
    const char* wanted = life->color() == black ? kLost : kLit;
    if (sign->text() != wanted) sign->SetText(wanted);
  }
  if (Entity* line = lastChance.get()) {
    const ConstructionManager* manager = ConstructionManager::Instance();
    const bool last = manager && !manager->done && manager->missCount >= manager->maxMisses;
    if (line->active() != last) line->SetActive(last);
  }
}

}  // namespace sky
