#pragma once

#include <vector>

#include "city_data/record_book.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The island's records window: the city's records, and the tower of the day with its date, the day's
// best and the streak, and the button that starts it. The button that opens it carries a mark while
// today's tower has not been played. Starting the tower writes the day's tower as the pending
// construction (no coins, no marks of a purchase, no count of constructions) and loads the
// construction scene; back on the island, the practice is over.
class RecordsWindowUI : public ComponentOf<RecordsWindowUI> {
 public:
  Ref<Entity> panel;  // open exactly while active
  Ref<UIButton> openButton;
  Ref<UIButton> closeButton;
  Ref<UIButton> playButton;
  Ref<Entity> todayMark;  // on the open button: today's tower is still to play
  // One value label per record, in RecordBook::kAll order.
  std::vector<Ref<UIText>> values;
  Ref<UIText> dateText;
  Ref<UIText> bestText;
  Ref<UIText> streakText;

  RecordsWindowUI() = default;

  void OnSetUp() override;
  void OnFrame() override;

  void Open();
  void Close();
  bool isOpen() const;
  // Fills the labels from the store as it stands.
  void Refresh();
  void PlayTowerOfTheDay();

 private:
  int32_t Today() const;

  NotCopied<bool> bound_;
};

}  // namespace sky
