#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"

namespace sky {

class PreferenceStore;

// The tower of the day: once a UTC day the island offers a practice tower, the same for every player
// on that date (the date seeds its building type, its number of blocks and the drone's own draws;
// everything else keeps the game's seed). It costs nothing, builds nothing, and touches neither the
// coins nor the marks of a construction on credit. Its result goes into the records and, while the
// device's clock is not behind a day already seen (PlayDays), into the day's best and the streak of
// days in a row. One persistent instance; the practice in progress lives in memory only.
class TowerOfTheDay : public ComponentOf<TowerOfTheDay>, public SingleInstance<TowerOfTheDay> {
 public:
  static constexpr int32_t kMinBlocks = 12;
  static constexpr int32_t kMaxBlocks = 30;  // included

  struct Plan {
    int32_t day = 0;
    int32_t typeIndex = 0;
    int32_t blocks = kMinBlocks;
    uint64_t droneSeed = 0;
  };
  // What a finished practice tower did to the day.
  struct DayResult {
    bool counted = false;  // the day's best and the streak took it
    bool newBest = false;  // it beat the day's best (a first try of the day beats nothing)
    int32_t streak = 0;    // days in a row, today included
    int32_t bestBlocks = 0;
    int32_t bestQuality = 0;
  };

  // The building types the plan chooses from (set in the scene from the catalogue).
  int32_t typeCount = 1;

  void OnCreate() override;
  // Counts each day the game is played (PlayDays), also a day that begins while it runs.
  void OnFrame() override;

  // The same on every build and device: a function of the day alone.
  static Plan PlanFor(int32_t day, int32_t typeCount);
  // "2025-01-04".
  static std::string DateText(int32_t day);

  // Starts the practice of `today`, as the device's clock shows it.
  const Plan& Begin(PreferenceStore& prefs, int32_t today);
  void End() { practising_ = false; }
  bool practising() const { return practising_; }
  // Whether the live instance is in a practice.
  static bool Practising() {
    const TowerOfTheDay* day = Instance();
    return day && day->practising();
  }
  const Plan& plan() const { return plan_; }

  // A finished practice tower. Writes the store without flushing it.
  DayResult Enter(PreferenceStore& prefs, int32_t blocksStanding, int32_t quality);

  // The streak as it stands on `today`: 0 once a day has gone by without the tower.
  static int32_t StreakOn(const PreferenceStore& prefs, int32_t today);
  // Whether `today`'s tower has counted.
  static bool PlayedOn(const PreferenceStore& prefs, int32_t today);
  // The day's best of `today` (0 and 0 when none).
  static void BestOn(const PreferenceStore& prefs, int32_t today, int32_t* blocks, int32_t* quality);

 private:
  Plan plan_;
  bool practising_ = false;
  bool countable_ = false;
  int32_t dayChecked_ = 0;
  bool checked_ = false;
};

}  // namespace sky
