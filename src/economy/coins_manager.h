#pragma once

namespace sky {

// The coin balance, income and prices. For now only the income rate that the result window shares
// with the income update; the balance, the income clock and the labels come with the planning scene.
struct CoinsManager {
  // One coin per 600 citizens per second.
  static constexpr float IncomePerCitizenPerSecond = 1.0f / 600.0f;
};

}  // namespace sky
