#pragma once

#include <optional>
#include <vector>

#include "city_data/placed_building_record.h"
#include "city_data/record_book.h"
#include "city_data/tower_of_the_day.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/single_instance.h"

namespace sky {

class ConstructionManager;
class PerfectStreak;

// Enters a construction's tower into the city's records once its result is final: when the finished
// construction's result window opens, or when a paused result is confirmed. A tower of the day also
// goes into the day's best and the streak. What it beat is kept for the result window's moment; a
// rebuild starts a new tower. The records reach the disk at once (one flush of the store).
class TowerRecords : public ComponentOf<TowerRecords>, public SingleInstance<TowerRecords> {
 public:
  Ref<ConstructionManager> manager;
  Ref<PerfectStreak> streak;

  TowerRecords() = default;

  void OnCreate() override;
  void OnSetUp() override;

  // Enters this tower with `record`'s quality; a second entry of the same tower keeps what the first
  // one beat.
  void Enter(const PlacedBuildingRecord& record);
  // A new tower.
  void Reset();

  bool entered() const { return entered_; }
  const std::vector<RecordBook::Beaten>& beaten() const { return beaten_; }
  // Set once a tower of the day has been entered.
  const std::optional<TowerOfTheDay::DayResult>& day() const { return day_; }
  // The figures of the tower as it stands now.
  RecordBook::TowerFigures Figures(const PlacedBuildingRecord& record) const;

 private:
  NotCopied<bool> subscribed_;
  NotCopied<bool> entered_;
  NotCopied<std::vector<RecordBook::Beaten>> beaten_;
  NotCopied<std::optional<TowerOfTheDay::DayResult>> day_;
};

}  // namespace sky
