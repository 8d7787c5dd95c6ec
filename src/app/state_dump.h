#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class World;

// The `dump` command's picture of the game: one JSON object made of named members, each produced by a
// provider. The engine's members (scene, frame, time, utc, prefs) come with the dump; a subsystem adds its
// own (labels, windows, coins, construction...) with Set, and every member of the scene contract that no
// provider has claimed reads null, so a tester sees the same shape in every build.
class StateDump {
 public:
  using Provider = std::function<nlohmann::json(World&)>;

  // The members a full dump holds, in the order of the scene contract.
  static const std::vector<std::string>& ContractMembers();

  // The core members, with every other contract member null.
  static StateDump WithCoreMembers();

  // Adds a member or replaces its provider.
  void Set(std::string name, Provider provider);
  void Remove(std::string_view name);
  bool Has(std::string_view name) const;

  // Every member's value; a provider that throws reads null and writes an error line.
  nlohmann::json Capture(World& world) const;
  // "STATE {compact json}".
  std::string Line(World& world) const;

 private:
  std::map<std::string, Provider, std::less<>> providers_;
};

}  // namespace sky
