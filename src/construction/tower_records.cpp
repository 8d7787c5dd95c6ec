/*
 * Listens for a finished construction, turns its record into figures and enters them into the
 * record book and, for a tower of the day, into the day's best. What was beaten stays in beaten_
 * and day_ for the result window to read. Reset() has to run before the next tower, or Enter()
 * would keep the earlier tower's beaten records.
 */
#include "construction/tower_records.h"

#include "construction/construction_manager.h"
#include "construction/perfect_streak.h"
#include "platform/core/world.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"

namespace sky {

void TowerRecords::OnCreate() {
  ClaimInstanceReplacing(*this);
}

void TowerRecords::OnSetUp() {
  if (subscribed_) return;
  subscribed_ = true;
  // The handler holds a Ref and checks it, so a signal fired after this component is gone does
  // nothing.
  Ref<TowerRecords> self(this);
  if (ConstructionManager* m = manager.get())
    m->onFinished.Connect([self](const PlacedBuildingRecordPtr& record) {
      if (TowerRecords* records = self.get(); records && record) records->Enter(*record);
    });
}

RecordBook::TowerFigures TowerRecords::Figures(const PlacedBuildingRecord& record) const {
  RecordBook::TowerFigures figures;
  // The record counts the blocks that stand, as its citizens do.
  figures.blocksStanding = record.blockCount;
  figures.quality = record.quality;
  if (const PerfectStreak* s = streak.get()) figures.perfectRun = s->longest();
  return figures;
}

void TowerRecords::Enter(const PlacedBuildingRecord& record) {
  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const RecordBook::TowerFigures figures = Figures(record);
  std::vector<RecordBook::Beaten> beaten = RecordBook::EnterTower(prefs, figures);
  if (TowerOfTheDay* daily = TowerOfTheDay::Instance(); daily && daily->practising())
    day_ = daily->Enter(prefs, figures.blocksStanding, figures.quality);
  if (!entered_) beaten_ = std::move(beaten);
  entered_ = true;
  prefs.Save();
}

void TowerRecords::Reset() {
  entered_ = false;
  (*beaten_).clear();
  (*day_).reset();
}

}  // namespace sky
