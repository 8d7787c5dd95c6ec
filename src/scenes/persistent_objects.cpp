/*
 * Creates the objects both scenes share and wires them to the art, sound and economy code. The
 * limits for saved data are worked out from the same constants and rules the game plays by, and
 * Create hands them to BuildingData. SoundsAhead calls the same sound makers as Create but drops
 * their results, since it only has to get the sounds made early.
 */
#include "scenes/persistent_objects.h"

#include "ads/ads_timer.h"
#include "ads/interstitial_ads.h"
#include "ads/rewarded_ads.h"
#include "city_data/building_data.h"
#include "city_data/building_type_library.h"
#include "city_data/game_data_manager.h"
#include "city_data/tower_of_the_day.h"
#include "economy/economy_rules.h"
#include "economy/progression_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "scenes/art/building_art.h"
#include "scenes/art/music_art.h"
#include "scenes/art/sound_art.h"
#include "scenes/building_templates.h"
#include "sound/music_player.h"
#include "sound/sound_manager.h"

namespace sky {

RecordLimits PersistentObjects::CityRecordLimits() {
  RecordLimits limits;
  limits.typeCount = BuildingArt::kTypeCount;
  // A temporary manager, in no world, read only for its stage values.
  limits.gridSize = ProgressionManager().LargestGridSize();
  limits.maxBlocks = EconomyRules::MaxBlocks();
  // Worked out from the maxBlocks set just above, so that line has to come first.
  limits.maxPopulation = EconomyRules::ExpectedPopulation(limits.maxBlocks);
  limits.citizensPerBlock = EconomyRules::kCitizensPerBlock;
  return limits;
}

CityLimits PersistentObjects::Limits() {
  // One local manager serves all the stage values below; a new city's grid size and type count are
  // its initial ones.
  const ProgressionManager stages;
  CityLimits limits;
  limits.records = CityRecordLimits();
  limits.lastStage = stages.LastStageIndex();
  limits.firstGridSize = stages.initialGridSize;
  limits.firstTypeCount = stages.initialBuildings;
  return limits;
}

std::vector<std::function<void()>> PersistentObjects::SoundsAhead() {
  std::vector<std::function<void()>> pieces = MusicArt::PiecesAhead();
  // Added after the music's pieces, one sound maker to a piece, except the last, which makes the
  // touch sounds and the click together.
  pieces.insert(pieces.end(),
                {[] { SoundArt::MergeSounds(); }, [] { SoundArt::DroneHum(); }, [] { SoundArt::Coins(); },
                 [] {
                   SoundArt::TouchSounds();
                   SoundArt::Click();
                 }});
  return pieces;
}

void PersistentObjects::Create(World& world) {
  BuildingData& data = world.Create("BuildingData").Add<BuildingData>();
  data.cityLimits = Limits();
  // The economy's rule is passed in as a function; it counts the citizens the building really got,
  // not the planned number.
  data.confirmationCoinsOf = [](const PlacedBuildingRecord& record) {
    return EconomyRules::ConfirmationCoins(record.actualPopulation);
  };
  world.Create("GameDataManager").Add<GameDataManager>();
  Entity& catalogue = world.Create("BuildingTypeLibrary");
  BuildingTemplates::Fill(world, catalogue.Add<BuildingTypeLibrary>());
  // The effects' source lives on the manager's own object, so it survives scene loads with it.
  Entity& sound = world.Create("SoundManager");
  AudioSource& effects = sound.Add<AudioSource>();
  SoundManager& manager = sound.Add<SoundManager>();
  // The clips and the source are set here, right after the components are added.
  manager.mergeSounds = SoundArt::MergeSounds();
  manager.playsound = SoundArt::TouchSounds();
  manager.audioSource = Ref<AudioSource>(&effects);
  // The music keeps its own source, with the player's music volume, apart from the effects'.
  Entity& musicObject = world.Create("MusicPlayer");
  AudioSource& musicSource = musicObject.Add<AudioSource>();
  MusicPlayer& music = musicObject.Add<MusicPlayer>();
  music.islandTrack = MusicArt::Island();
  music.constructionTrack = MusicArt::Construction();
  music.source = Ref<AudioSource>(&musicSource);
  // The same constant as typeCount in the record limits, so both follow when a building type is
  // added.
  world.Create("TowerOfTheDay").Add<TowerOfTheDay>().typeCount = BuildingArt::kTypeCount;
  // The ad placements and the play-time counter run from the first scene to the end of the game.
  world.Create("ADSTimer").Add<ADSTimer>();
  world.Create("InterstitialAds").Add<InterstitialAds>();
  world.Create("RewardedADS").Add<RewardedADS>();
}

}  // namespace sky
