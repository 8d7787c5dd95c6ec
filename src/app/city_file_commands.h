#pragma once

#include <iosfwd>

#include "app/command_line.h"
#include "app/game_content.h"

namespace sky {

// skylift --export FILE and skylift --import FILE: the city of the data directory written to a city
// file, or replaced by one, with no window and no scene, while no other game holds the directory.
class CityFileCommands {
 public:
  // Writes the city as a start would read it. FILE may be a folder: the file is then
  // skylift-city-<date>.json in it. 0 when written.
  static int Export(const CommandLineOptions& options, const GameContent& content);
  // Checks the file as a start checks the city, asks on `out` "Stage 4, 23 buildings, 18,240 coins —
  // replace your city? [y/N]" and replaces it only when the line read from `answers` is y or yes;
  // the replaced city's files are kept beside them as "NAME.replaced-<UTC time>". 0 when replaced,
  // 1 when refused or declined (the city unchanged).
  static int Import(const CommandLineOptions& options, const GameContent& content, std::istream& answers,
                    std::ostream& out);
};

}  // namespace sky
