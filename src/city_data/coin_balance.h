#pragma once

#include <cstdint>

namespace sky {

// The live coin balance of the scene, for city data that must set it (the refund of a construction
// left on credit) without knowing who keeps it: the economy's coin manager implements it.
class CoinBalance {
 public:
  // Replaces the balance, stores it (write and flush) and shows it.
  virtual void ReplaceBalance(int32_t coins) = 0;

 protected:
  ~CoinBalance() = default;
};

}  // namespace sky
