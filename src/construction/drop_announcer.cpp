/*
 * Turns the tower's and the flow's signals into spoken lines. The handlers only raise counters;
 * the frame step compares the tower's block count with the one it last saw, speaks what changed
 * and clears the counters.
 */
#include "construction/drop_announcer.h"

#include <string>

#include "construction/construction_manager.h"
#include "construction/drop_feedback.h"
#include "construction/tower_manager.h"
#include "platform/access/announcer.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/text/words.h"

namespace sky {
namespace {

std::string LivesLeft(int lives) {
  return Words::Count(WordId::kLivesLeft, lives);
}

}  // namespace

void DropAnnouncer::OnSetUp() {
  // Made here: a miss arrives inside the physics step, where the world's systems must not change.
  world().System<Announcer>();
  // Blocks already standing at set-up count as announced, so speech begins with the next landing.
  if (const TowerManager* tower = TowerManager::Instance()) landed_ = tower->placedBlocks.size();
  if (subscribed_) return;
  subscribed_ = true;
  Ref<DropAnnouncer> self(this);
  if (TowerManager* tower = TowerManager::Instance())
    tower->onPulledIntoLine.Connect([self] {
      if (DropAnnouncer* a = self.get()) ++a->perfects_;
    });
  if (ConstructionManager* manager = ConstructionManager::Instance())
    manager->onMiss.Connect([self] {
      if (DropAnnouncer* a = self.get()) ++a->misses_;
    });
}

void DropAnnouncer::OnFrame() {
  const TowerManager* tower = TowerManager::Instance();
  const ConstructionManager* manager = ConstructionManager::Instance();
  if (!tower || !manager) return;
  const size_t landed = tower->placedBlocks.size();
  Announcer& announcer = world().System<Announcer>();
  // Two landings within one frame give one line, with the newer count.
  if (landed > landed_) {
    std::string text = perfects_ > 0 ? DropFeedback::kPerfectText.str() + " " : std::string();
    // With maxMisses 3 and missCount 1 this says 2 lives.
    text += Words::Format(WordId::kBlockOfTotal, landed, manager->totalBlocks) +
            LivesLeft(manager->maxMisses - manager->missCount);
    announcer.Say(text);
  }
  // Misses gathered since the last frame are each spoken, but with the same, current number of
  // lives.
  for (; misses_ > 0; --misses_)
    announcer.Say(DropFeedback::kMissText.str() + " " + LivesLeft(manager->maxMisses - manager->missCount));
  // A rebuilt tower starts from nothing.
  landed_ = landed;
  // Cleared even if nothing was said, so an old Perfect can't attach itself to a later block.
  perfects_ = 0;
}

}  // namespace sky
