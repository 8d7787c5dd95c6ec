#pragma once

#include <string>

#include "platform/ui/engine_ui_names.h"

namespace sky {

// The names of the game's scenes and of the objects in them that anything finds by name: the scenes
// that build them, the built-in player, the state dump, the back key's order of windows and the
// tests all take them from here, so that a rename reaches every one of them or fails to build.
// Scripts and the browser's tests write the same names as plain text (`click StageCancelButton`): the
// strings are what a player's script sees and stay as they are. Objects that nothing finds by name
// (the cards, titles and art of the windows) keep their names where they are made.
struct SceneNames {
  static constexpr const char* kPlanningScene = "PlanningScene";
  static constexpr const char* kConstructionScene = "ConstructionScene";

  // The island's HUD: the balance, the price of the chosen type and the citizens, in two panels; the
  // stage button, the framing button and the row of type buttons along the bottom.
  static constexpr const char* kCoinsPanel = "CoinsPanel";
  static constexpr const char* kCoinsText = "CoinsText";
  // What the city earns a minute, under the balance.
  static constexpr const char* kCoinsIncomeText = "CoinsIncomeText";
  static constexpr const char* kPriceText = "PriceText";
  static constexpr const char* kPopsPanel = "PopsPanel";
  static constexpr const char* kPopsText = "PopsText";
  static constexpr const char* kAdvanceButton = "AdvanceButton";
  static constexpr const char* kFrameAllButton = "FrameAllButton";
  static constexpr const char* kTypeBar = "TypeBar";
  // Type `type` (from 0): its button, the slot that holds it, the slot's number, the padlock and the
  // stage that brings a locked type.
  static std::string BuildingButton(int type);
  static std::string TypeSlot(int type);
  static std::string TypeSlotLabel(int type);
  static std::string TypeSlotLock(int type);
  static std::string TypeSlotStage(int type);
  // The mark over the chosen type's button.
  static std::string TypeSlotMark(int type);
  // The line over the type bar when the chosen type lights no cell.
  static constexpr const char* kNoCellText = "NoCellText";
  // The card that carries it.
  static constexpr const char* kNoCellNotice = "NoCellNotice";
  // The line about keeping the city, where the browser keeps it only for a while.
  static constexpr const char* kKeepReminder = "KeepReminder";
  // The line that stays while a save cannot be written, and its text.
  static constexpr const char* kSavingNotice = "SavingNotice";
  static constexpr const char* kSavingNoticeText = "SavingNoticeText";
  // The cell at column `x`, row `y` of the grid.
  static std::string Cell(int x, int y);

  // The parameters window of a chosen cell.
  static constexpr const char* kParametersWindow = "ParametersWindow";
  static constexpr const char* kBlocksInput = "BlocksInput";
  static constexpr const char* kBlocksMinusButton = "BlocksMinusButton";
  static constexpr const char* kBlocksPlusButton = "BlocksPlusButton";
  static constexpr const char* kParamsPopulationText = "ParamsPopulationText";
  static constexpr const char* kParamsProfitText = "ParamsProfitText";
  static constexpr const char* kParamsConfirmButton = "ParamsConfirmButton";
  // How long a large block count takes to build.
  static constexpr const char* kParamsDurationText = "ParamsDurationText";
  static constexpr const char* kParamsCloseButton = "ParamsCloseButton";

  // The credit offer when the coins fall short.
  static constexpr const char* kCreditWindow = "CreditWindow";
  static constexpr const char* kCreditAmountText = "CreditAmountText";
  static constexpr const char* kCreditConfirmButton = "CreditConfirmButton";
  static constexpr const char* kCreditCancelButton = "CreditCancelButton";

  // The offer of the next stage.
  static constexpr const char* kStageWindow = "StageWindow";
  static constexpr const char* kStageText = "StageText";
  static constexpr const char* kStageDetailText = "StageDetailText";
  static constexpr const char* kStageConfirmButton = "StageConfirmButton";
  static constexpr const char* kStageCancelButton = "StageCancelButton";

  // A tapped building, and the question before it is demolished.
  static constexpr const char* kInfoWindow = "InfoWindow";
  static constexpr const char* kInfoTypeText = "InfoTypeText";
  static constexpr const char* kInfoQualityText = "InfoQualityText";
  static constexpr const char* kInfoPopulationText = "InfoPopulationText";
  static constexpr const char* kInfoProfitText = "InfoProfitText";
  static constexpr const char* kInfoDeleteButton = "InfoDeleteButton";
  static constexpr const char* kInfoCloseButton = "InfoCloseButton";
  static constexpr const char* kDeleteConfirmation = "DeleteConfirmation";
  static constexpr const char* kDeleteCostText = "DeleteCostText";
  static constexpr const char* kDeleteConfirmButton = "DeleteConfirmButton";
  static constexpr const char* kDeleteCancelButton = "DeleteCancelButton";

  // What the city earned while the game was closed.
  static constexpr const char* kWelcomeWindow = "WelcomeWindow";
  static constexpr const char* kWelcomeTimeText = "WelcomeTimeText";
  static constexpr const char* kWelcomeCoinsText = "WelcomeCoinsText";
  static constexpr const char* kWelcomeCloseButton = "WelcomeCloseButton";

  // A paid construction that a stop cut short: build it again, or take back its price.
  static constexpr const char* kInterruptedWindow = "InterruptedWindow";
  static constexpr const char* kInterruptedText = "InterruptedText";
  static constexpr const char* kInterruptedRebuildButton = "InterruptedRebuildButton";
  static constexpr const char* kInterruptedRefundButton = "InterruptedRefundButton";
  // The island's records: the button that opens them (with its mark while today's tower waits), the
  // window, and the tower of the day in it with its date, the day's best, the streak and its start.
  static constexpr const char* kRecordsButton = "RecordsButton";
  static constexpr const char* kRecordsTodayMark = "RecordsTodayMark";
  static constexpr const char* kRecordsWindow = "RecordsWindow";
  static constexpr const char* kRecordsCloseButton = "RecordsCloseButton";
  static constexpr const char* kDailyDateText = "DailyDateText";
  static constexpr const char* kDailyBestText = "DailyBestText";
  static constexpr const char* kDailyStreakText = "DailyStreakText";
  static constexpr const char* kDailyPlayButton = "DailyPlayButton";
  // A stage bought, celebrated for a few seconds; a building's confirmation coins flying to the
  // balance when the island opens after it.
  static constexpr const char* kStageCelebration = "StageCelebration";
  static constexpr const char* kStageCelebrationText = "StageCelebrationText";
  static constexpr const char* kCoinGain = "CoinGain";
  static constexpr const char* kCoinGainText = "CoinGainText";

  // The debug console of the island.
  static constexpr const char* kDebugConsole = EngineUiNames::kDebugConsole;
  static constexpr const char* kDebugShowHintsButton = "DebugShowHintsButton";
  static constexpr const char* kDebugDelAllButton = "DebugDelAllButton";

  // The bubble of the first-run hints, in both scenes.
  static constexpr const char* kHintCard = "HintCard";
  static constexpr const char* kHintText = "HintText";
  static constexpr const char* kHintHand = "HintHand";

  // Both scenes: the sound switch, the settings' gear and the window it opens, with the city file's
  // question and notice.
  static constexpr const char* kSoundButton = "SoundButton";
  static constexpr const char* kSettingsButton = "SettingsButton";
  static constexpr const char* kSettingsWindow = "SettingsWindow";
  static constexpr const char* kSettingsCloseButton = "SettingsCloseButton";
  static constexpr const char* kVibrationButton = "VibrationButton";
  static constexpr const char* kMusicVolumeSlider = "MusicVolumeSlider";
  static constexpr const char* kEffectsVolumeSlider = "EffectsVolumeSlider";
  static constexpr const char* kCalmMotionButton = "CalmMotionButton";
  static constexpr const char* kLandingGuideButton = "LandingGuideButton";
  static constexpr const char* kTextSizeButton = "TextSizeButton";
  static constexpr const char* kLanguageButton = "LanguageButton";
  static constexpr const char* kExportCityButton = "ExportCityButton";
  static constexpr const char* kImportCityButton = "ImportCityButton";
  static constexpr const char* kUndoImportButton = "UndoImportButton";
  static constexpr const char* kCityQuestionWindow = "CityQuestionWindow";
  static constexpr const char* kCityQuestionText = "CityQuestionText";
  static constexpr const char* kCityReplaceButton = "CityReplaceButton";
  static constexpr const char* kCityCancelButton = "CityCancelButton";
  static constexpr const char* kCityNoticeWindow = "CityNoticeWindow";
  static constexpr const char* kCityNoticeText = "CityNoticeText";
  static constexpr const char* kCityNoticeButton = "CityNoticeButton";

  // The construction's HUD: the progress, the lives (each with its sign), the tower's figures, the
  // pause button and the flash and word of a drop.
  static constexpr const char* kProgressSlider = "ProgressSlider";
  static std::string Life(int index);
  static std::string LifeSign(int index);
  static constexpr const char* kPopulationText = "PopulationText";
  static constexpr const char* kQualityText = "QualityText";
  static constexpr const char* kPauseButton = "PauseButton";
  // The line that says the lives are gone and the next miss ends the construction.
  static constexpr const char* kLastChanceText = "LastChanceText";
  static constexpr const char* kDropFlash = "DropFlash";
  static constexpr const char* kDropWordPlate = "DropWordPlate";
  static constexpr const char* kDropWordText = "DropWordText";
  // The run of Perfect drops, while it lasts.
  static constexpr const char* kStreakPlate = "StreakPlate";
  static constexpr const char* kStreakText = "StreakText";
  // The drone that carries the blocks.
  static constexpr const char* kDrone = "Drone";

  // The result of the tower.
  static constexpr const char* kResultWindow = "ResultWindow";
  static constexpr const char* kResultBlocksText = "ResultBlocksText";
  static constexpr const char* kResultQualityText = "ResultQualityText";
  static constexpr const char* kResultPopulationText = "ResultPopulationText";
  static constexpr const char* kResultProfitText = "ResultProfitText";
  static constexpr const char* kResultConfirmButton = "ResultConfirmButton";
  static constexpr const char* kResultRebuildButton = "ResultRebuildButton";
  static constexpr const char* kResultContinueButton = "ResultContinueButton";
  // Sharing the result: its button, the line of what came of it, and the strip the picture shows.
  static constexpr const char* kResultShareButton = "ResultShareButton";
  static constexpr const char* kShareStatusText = "ShareStatusText";
  static constexpr const char* kShareStrip = "ShareStrip";
  // A tower of the day's plate in the HUD, with its date.
  static constexpr const char* kPracticePlate = "PracticePlate";
  static constexpr const char* kPracticeText = "PracticeText";
  // The "New record!" moment over the result window.
  static constexpr const char* kRecordMoment = "RecordMoment";
  static constexpr const char* kRecordMomentText = "RecordMomentText";
  // What the window is open for (a finished construction or a pause), and what finishing a pause means.
  static constexpr const char* kResultTitle = "ResultTitle";
  static constexpr const char* kResultNoteText = "ResultNoteText";

  // What the engine shows over any scene: a full-screen ad and the banner.
  static constexpr const char* kAdOverlay = EngineUiNames::kAdOverlay;
  static constexpr const char* kAdOverlayText = EngineUiNames::kAdOverlayText;
  static constexpr const char* kAdCloseButton = EngineUiNames::kAdCloseButton;
  static constexpr const char* kAdBanner = EngineUiNames::kAdBanner;
  static constexpr const char* kAdBannerText = EngineUiNames::kAdBannerText;
};

}  // namespace sky
