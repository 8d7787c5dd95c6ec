#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class CompletionWindowUI;
class TowerRecords;
class TowerShare;
class UIText;

// The "New record!" moment: while the result window is open on a tower that beat one of the city's
// records (or the day's best of a tower of the day), a gold plate over the window says which, and
// what it beat ("Tallest tower: 18 blocks (was 15)"). A tower that beat nothing shows nothing.
class RecordMomentUI : public ComponentOf<RecordMomentUI> {
 public:
  static constexpr Word kTitle{WordId::kNewRecord};

  Ref<CompletionWindowUI> window;
  Ref<TowerRecords> records;
  // Out of the picture while it is taken.
  Ref<TowerShare> share;
  Ref<Entity> panel;
  Ref<UIText> text;

  RecordMomentUI() = default;

  void OnSetUp() override;
  void OnFrame() override;

  // The plate's text for what the tower beat; empty when it beat nothing.
  std::string Text() const;
};

}  // namespace sky
