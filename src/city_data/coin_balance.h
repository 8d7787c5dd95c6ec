#pragma once

#include <cstdint>

namespace sky {

// The live coin balance of the scene, for city data that must pay into it (what an interrupted
// construction is owed) without knowing who keeps it: the economy's coin manager implements it.
class CoinBalance {
 public:
  // Adds to the balance, stores it (write and flush) and shows it.
  virtual void AddToBalance(int32_t coins) = 0;

 protected:
  ~CoinBalance() = default;
};

}  // namespace sky
