/*
 * Keeps the open stage window current, frame by frame. While the progression manager reports its
 * window open, OnFrame has it refresh the confirm button, then builds the text from Describe and,
 * when the balance falls short, Missing. Stage, price and balance are read afresh each time from
 * the two managers.
 */
#include "economy/stage_offer_ui.h"

#include "economy/coins_manager.h"
#include "economy/progression_manager.h"
#include "platform/math/numbers.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string StageOfferUI::Describe(const ProgressionManager& progression, int32_t typeCount) {
  if (!progression.HasNextStage()) return std::string(Words::Text(WordId::kLastStage));
  // The same sums the manager makes after an advance: from stage index 0 the defaults give side 4
  // + 1 = 5 and type 2 + 1 = 3.
  const int32_t next = Numbers::SaturatingAdd(progression.GetCurrentStage(), 1);
  const std::string side = Culture::FormatInt(Numbers::SaturatingAdd(progression.initialGridSize, next));
  // The types counted from 1: the one the next stage adds is the last one it makes available.
  const int32_t type = Numbers::SaturatingAdd(progression.initialBuildings, next);
  std::string line = Words::Format(WordId::kGridSize, side);
  if (type >= 1 && type <= typeCount) line += Words::Format(WordId::kUnlocksType, type);
  line += Words::Format(WordId::kBalanceBecomes, ProgressionManager::CoinsAfterAdvance);
  return line;
}

std::string StageOfferUI::Missing(int32_t required, int32_t balance) {
  if (balance >= required) return {};
  // A credit can leave the balance negative, so the difference saturates: 500 against -100 is 600
  // missing.
  const int32_t missing = Numbers::SaturatingSubtract(required, balance);
  return Words::Count(WordId::kCoinsMissing, missing);
}

void StageOfferUI::OnFrame() {
  ProgressionManager* progression = ProgressionManager::Instance();
  if (!progression || !progression->isOpen()) return;
  progression->RefreshConfirmButton();
  if (UIText* text = detailText.get()) {
    std::string line = Describe(*progression, typeCount);
    const CoinsManager* coins = CoinsManager::Instance();
    // At the last stage the price may be only the capped int32 maximum, so no shortage is named.
    if (const std::string missing = progression->HasNextStage() && coins
                                        ? Missing(progression->requiredCoins(), coins->Coins)
                                        : std::string();
        !missing.empty())
      line += "\n" + missing;
    if (text->text() != line) text->SetText(std::move(line));
  }
}

}  // namespace sky
