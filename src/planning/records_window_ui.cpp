/*
 * Runs the records window and starts the tower of the day from it. Set-up ends a practice still
 * running, raises the stored records to what the city proves, and leaves the window closed with
 * its buttons bound. Opening refills the labels from the preference store, while the mark on the
 * open button is checked every frame. Playing hands the day's plan to BuildingData as the pending
 * construction and then loads the construction scene.
 */
#include "planning/records_window_ui.h"

#include <cstdint>
#include <string>

#include "city_data/building_data.h"
#include "city_data/play_days.h"
#include "city_data/tower_of_the_day.h"
#include "economy/economy_rules.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

PreferenceStore& Prefs(World& world) {
  return world.System<StorageSystem>().prefs();
}

// A city built before the records were kept has built at least what stands and held at least the
// citizens it holds.
void FloorByTheCity(PreferenceStore& prefs) {
  const BuildingData* data = BuildingData::Instance();
  if (!data) return;
  // Summed in 64 bits and clamped only when stored: two buildings of 1,500,000,000 citizens make
  // 3,000,000,000, which a 32-bit sum could not hold.
  int64_t citizens = 0;
  int32_t buildings = 0;
  for (const PlacedBuildingRecordPtr& record : data->placedBuildings) {
    if (!record) continue;
    citizens += record->actualPopulation;
    ++buildings;
  }
  // Both are raised, whatever the first one did.
  const bool moreBuilt = RecordBook::Raise(prefs, RecordBook::Record::BuildingsBuilt, buildings);
  const bool morePeople =
      RecordBook::Raise(prefs, RecordBook::Record::LargestPopulation, Numbers::ClampToInt32(citizens));
  // One save covers both records, and none happens when neither was raised.
  if (moreBuilt || morePeople) prefs.Save();
}

}  // namespace

void RecordsWindowUI::OnSetUp() {
  // Back on the island, whatever the practice was doing is over.
  if (TowerOfTheDay* daily = TowerOfTheDay::Instance()) daily->End();
  FloorByTheCity(Prefs(world()));
  Close();
  // The steps above run at every set-up, but the clicks are bound once, so a repeated set-up does
  // not bind them again.
  if (bound_) return;
  bound_ = true;
  BindClick(openButton.get(), *this, &RecordsWindowUI::Open);
  BindClick(closeButton.get(), *this, &RecordsWindowUI::Close);
  BindClick(playButton.get(), *this, &RecordsWindowUI::PlayTowerOfTheDay);
}

void RecordsWindowUI::OnFrame() {
  if (Entity* mark = todayMark.get()) {
    // The day is read anew each frame, so the mark returns when the day changes while the island
    // stays open.
    const bool due = !TowerOfTheDay::PlayedOn(Prefs(world()), Today());
    if (mark->active() != due) mark->SetActive(due);
  }
}

int32_t RecordsWindowUI::Today() const {
  return PlayDays::DayOf(world().clock().Now());
}

void RecordsWindowUI::Open() {
  // The labels are filled before the panel is activated, so it opens with current values; they are
  // not refreshed while it stays open.
  Refresh();
  if (Entity* p = panel.get()) p->SetActive(true);
}

void RecordsWindowUI::Close() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

bool RecordsWindowUI::isOpen() const {
  const Entity* p = panel.get();
  // This asks about the whole tree, so a panel under an inactive parent counts as closed even if
  // its own flag is set.
  return p && p->activeInTree();
}

void RecordsWindowUI::Refresh() {
  const PreferenceStore& prefs = Prefs(world());
  size_t i = 0;
  for (RecordBook::Record record : RecordBook::kAll) {
    // Labels pair with records by position; with fewer labels than records, the remaining records
    // are skipped.
    if (i < values.size()) {
      const int32_t value = RecordBook::Get(prefs, record);
      // A value of zero or less is shown as a dash.
      UIText::SetText(values[i], value > 0 ? RecordBook::ValueText(record, value) : "\u2013");
    }
    ++i;
  }
  const int32_t today = Today();
  UIText::SetText(dateText, TowerOfTheDay::DateText(today));
  int32_t blocks = 0, quality = 0;
  TowerOfTheDay::BestOn(prefs, today, &blocks, &quality);
  UIText::SetText(
      bestText, TowerOfTheDay::PlayedOn(prefs, today)
                    ? Words::Format(WordId::kBestToday,
                                    RecordBook::ValueText(RecordBook::Record::TallestTower, blocks), quality)
                    : std::string(Words::Text(WordId::kNotPlayedToday)));
  const int32_t streak = TowerOfTheDay::StreakOn(prefs, today);
  UIText::SetText(streakText, Words::Format(WordId::kDaysInARow, streak));
}

void RecordsWindowUI::PlayTowerOfTheDay() {
  TowerOfTheDay* daily = TowerOfTheDay::Instance();
  BuildingData* data = BuildingData::Instance();
  // Both are checked before Begin, so a failed start changes nothing and stays on the island.
  if (!daily || !data) {
    Log::Error("RecordsWindowUI: no tower of the day to play");
    return;
  }
  const TowerOfTheDay::Plan& plan = daily->Begin(Prefs(world()), Today());
  // The pending construction lives in memory only: the practice leaves the city and the store as
  // they were.
  data->selectedBuildingTypeIndex = plan.typeIndex;
  data->selectedGridX = 0;
  data->selectedGridY = 0;
  data->blockCount = plan.blocks;
  data->expectedPopulation = EconomyRules::ExpectedPopulation(plan.blocks);
  Log::Info("Tower of the day " + TowerOfTheDay::DateText(plan.day));
  world().LoadScene("ConstructionScene");
}

}  // namespace sky
