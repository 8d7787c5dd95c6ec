#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/script_services.h"
#include "app/state_dump.h"
#include "city_data/city_limits.h"

namespace sky {

class FileExchange;
class World;
struct GameSettings;

// Everything the app takes from the game: the scenes, the --construct start, the dump members, the
// script's helpers and the built-in player. Default() is the one place where the game's folders are
// plugged into the app.
struct GameContent {
  // Registers every scene on a new world.
  std::function<void(World&)> registerScenes;
  // Makes the services the first scene expects (called after the data directory is set, before any
  // scene is built).
  std::function<void(World&, const GameSettings&)> prepareWorld;
  // --construct: sets up the pending construction and loads the construction scene; false with an
  // error line when it cannot.
  std::function<bool(World&, const ConstructRequest&)> startConstruction;
  // Adds the game's members to the dump.
  std::function<void(StateDump&)> addDumpMembers;
  // Fills the runner's UI, planning and ads helpers.
  std::function<void(ScriptServices&)> addScriptServices;
  // The built-in player for --autoplay N.
  std::function<std::unique_ptr<Autoplay>(int32_t constructions)> makeAutoplay;
  // What a city file brought in may hold (the catalogue's types, the stages' grid and count).
  CityLimits cityLimits;
  // Where the city files of "Export city" and "Import city" go and come from, made for each world
  // once its data directory is set, before prepareWorld (which may set the platform's instead); null
  // keeps Safekeeping's own (it records, as a test wants).
  std::function<std::unique_ptr<FileExchange>(World&)> makeFileExchange;
  // Work the first world would do that may be done ahead, piece by piece (the sounds the game makes
  // itself): a start in steps runs each piece in a step of its own before the world is made. None of
  // it is needed: what is not done ahead is done where it is first used.
  std::vector<std::function<void()>> workAhead;

  static GameContent Default();

  StateDump MakeDump() const;
  ScriptServices MakeScriptServices() const;
  std::unique_ptr<Autoplay> MakeAutoplay(int32_t constructions) const;
};

}  // namespace sky
