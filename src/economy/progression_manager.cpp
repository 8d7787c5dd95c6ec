#include "economy/progression_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "city_data/city_limits.h"
#include "economy/coins_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/math/numbers.h"
#include "platform/storage/preference_store.h"
#include "platform/storage/storage_system.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

constexpr Color kAffordableColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kUnaffordableColor{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

void ProgressionManager::OnCreate() {
  Init();
}

void ProgressionManager::Init() {
  if (!ClaimInstance(*this, /*persistent=*/false)) return;

  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  const int32_t stored = prefs.GetInt(StageKey, 0);
  // The store only ever holds stages this manager reached; anything else is a damaged file, and the
  // nearest stage that could have been reached keeps the grid and the type count sane.
  CityLimits limits;
  limits.lastStage = LastStageIndex();
  currentStage_ = limits.PlayedStage(stored);
  if (currentStage_ != stored) {
    Log::Error("ProgressionManager: " + limits.StageRefusal(stored));
    // The file as it was is kept before the stage in it is replaced, and the next start reads a stage
    // it can use.
    prefs.KeepCopyOfLoadedFile();
    prefs.SetInt(StageKey, currentStage_);
    prefs.Save();
  }
  DeriveFromStage();

  if (Entity* panel = confirmationPanel.get()) panel->SetActive(false);
  BindButtons();
}

void ProgressionManager::DeriveFromStage() {
  currentGridSize_ = Numbers::SaturatingAdd(initialGridSize, currentStage_);
  availableBuildings_ = Numbers::SaturatingAdd(initialBuildings, currentStage_);
}

void ProgressionManager::BindButtons() {
  if (bound_) return;
  bound_ = true;
  // Init runs more than once per scene load; binding once keeps one handler run per click.
  BindClick(confirmButton.get(), *this, &ProgressionManager::OnConfirmClicked);
  BindClick(cancelButton.get(), *this, &ProgressionManager::OnCancelClicked);
}

bool ProgressionManager::isOpen() const {
  const Entity* panel = confirmationPanel.get();
  return panel && panel->active();
}

std::optional<int32_t> ProgressionManager::PriceAfter(int32_t stage) const {
  const float p = std::pow(growthRate, static_cast<float>(stage));
  const double r = Numbers::RoundHalfToEven(static_cast<double>(baseCost * p));
  // Checked in 64 bits: with the default settings the price leaves the int32 range at stage index 12.
  constexpr double kLimit = 2147483648.0;
  if (!std::isfinite(r) || r >= kLimit || r < -kLimit) return std::nullopt;
  const int64_t price = static_cast<int64_t>(r) * 10 * (static_cast<int64_t>(stage) + 1);
  if (price > std::numeric_limits<int32_t>::max() || price < std::numeric_limits<int32_t>::min())
    return std::nullopt;
  return static_cast<int32_t>(price);
}

int32_t ProgressionManager::CalculateRequiredCoins() const {
  // Beyond the int32 range the price reads as the largest balance there is; HasNextStage() keeps it
  // from ever being paid.
  return PriceAfter(currentStage_).value_or(std::numeric_limits<int32_t>::max());
}

bool ProgressionManager::HasNextStage() const {
  return currentStage_ < LastStageIndex();
}

int32_t ProgressionManager::LargestGridSize() const {
  return Numbers::SaturatingAdd(initialGridSize, LastStageIndex());
}

int32_t ProgressionManager::LastStageIndex() const {
  // The first stage whose next price no int32 balance can pay is as far as the city can get.
  for (int32_t stage = 0; stage < MaxStageIndex; ++stage)
    if (!PriceAfter(stage)) return stage;
  return MaxStageIndex;
}

void ProgressionManager::CheckProgression() {
  requiredCoins_ = CalculateRequiredCoins();
  if (UIText* text = confirmationText.get()) {
    text->SetText(Words::Format(WordId::kGoToStage, static_cast<int64_t>(currentStage_) + 2, requiredCoins_));
  }
  if (Entity* panel = confirmationPanel.get()) panel->SetActive(true);
  RefreshConfirmButton();
}

void ProgressionManager::RefreshConfirmButton() {
  const CoinsManager* coins = CoinsManager::Instance();
  const bool affordable = HasNextStage() && coins && coins->Coins >= requiredCoins_;
  if (UIButton* button = confirmButton.get()) {
    button->SetInteractable(affordable);
    if (UIImage* image = button->targetImage())
      image->SetColor(affordable ? kAffordableColor : kUnaffordableColor);
  }
}

void ProgressionManager::OnConfirmClicked() {
  CoinsManager* coins = CoinsManager::Instance();
  if (!coins || !HasNextStage() || coins->Coins < requiredCoins_) return;
  coins->SpendCoins(requiredCoins_);
  AdvanceToNextStage();
  if (Entity* panel = confirmationPanel.get()) panel->SetActive(false);
}

void ProgressionManager::OnCancelClicked() {
  if (Entity* panel = confirmationPanel.get()) panel->SetActive(false);
}

void ProgressionManager::AdvanceToNextStage() {
  *currentStage_ += 1;
  DeriveFromStage();

  PreferenceStore& prefs = world().System<StorageSystem>().prefs();
  prefs.SetInt(StageKey, currentStage_);
  prefs.Save();

  onStageChanged->Invoke(*this);
  if (CoinsManager* coins = CoinsManager::Instance()) coins->ReplaceBalance(CoinsAfterAdvance);

  const std::string size = Culture::FormatInt(currentGridSize_);
  Log::Info("Переход на этап " + Culture::FormatInt(static_cast<int64_t>(currentStage_) + 1) + ": Грид " +
            size + "x" + size + ", Доступно зданий: " + Culture::FormatInt(availableBuildings_));
}

}  // namespace sky
