/*
 * Checks when Safekeeping asks the site storage to persist: not while nothing is saved, once in
 * the step after the first save, and not again after a second save. A city already on disk counts
 * as saved. Each test gives StorageSystem its disk and data directory before the first step, as
 * the request is looked for after stepping.
 */
#include "platform/exchange/safekeeping.h"

#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/exchange/recording_site_storage.h"
#include "platform/storage/memory_file_system.h"
#include "platform/storage/storage_system.h"

namespace sky {
namespace {

TEST(Safekeeping, PersistenceIsAskedForOnceAtTheFirstSave) {
  MemoryFileSystem disk;
  disk.CreateFolders("/data");
  World world(WorldConfig{});
  StorageSystem& storage = world.System<StorageSystem>();
  storage.SetFileSystem(disk);
  storage.SetDataDirectory("/data");
  Safekeeping& keeping = world.System<Safekeeping>();
  auto site = std::make_unique<RecordingSiteStorage>(std::nullopt, false, true);
  // Taken before the move below, which leaves site null; the object itself stays at the same
  // address under its new owner.
  RecordingSiteStorage& answers = *site;
  keeping.SetSiteStorage(std::move(site));

  world.Step(1.0f / 60.0f);
  EXPECT_EQ(answers.requests(), 0);
  EXPECT_FALSE(keeping.site().persisted());

  storage.prefs().SetInt("Coins", 5);
  storage.prefs().Save();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(answers.requests(), 1);
  EXPECT_TRUE(keeping.persistenceRequested());
  EXPECT_EQ(keeping.site().persisted(), true);

  storage.prefs().SetInt("Coins", 6);
  storage.prefs().Save();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(answers.requests(), 1);
}

TEST(Safekeeping, ACityKeptByAnEarlierStartAsksInTheFirstFrame) {
  MemoryFileSystem disk;
  // This test never calls Save, so the stored file alone has to bring on the request.
  disk.Put("/data/preferences.json", "{\"Coins\": 700}");
  World world(WorldConfig{});
  StorageSystem& storage = world.System<StorageSystem>();
  storage.SetFileSystem(disk);
  storage.SetDataDirectory("/data");
  Safekeeping& keeping = world.System<Safekeeping>();
  world.Step(1.0f / 60.0f);
  EXPECT_TRUE(keeping.persistenceRequested());
}

}  // namespace
}  // namespace sky
