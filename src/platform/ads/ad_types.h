#pragma once

#include <cstdint>
#include <string>

namespace sky {

// The three formats of the ads network.
enum class AdFormat { Banner, Interstitial, Rewarded };

// A banner's size in density-independent pixels.
struct AdSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const AdSize&) const = default;
};

// Where a banner sits on the screen (inside the screen's safe area).
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Why a load or a show failed. The codes follow the usual ads-network meanings.
struct AdError {
  static constexpr int32_t kInternalError = 0;
  static constexpr int32_t kInvalidRequest = 1;  // no ad unit id, or the ad was destroyed
  static constexpr int32_t kNetworkError = 2;
  static constexpr int32_t kNoFill = 3;
  static constexpr int32_t kAdAlreadyUsed = 4;  // a full-screen ad shows once
  static constexpr int32_t kAdNotReady = 5;     // another full-screen ad is on screen

  int32_t code = kInternalError;
  std::string message;
};

// What a rewarded ad pays out; the network's description, which a game may ignore.
struct AdReward {
  std::string type = "reward";
  double amount = 1.0;
};

// A request for one ad. The game sends no targeting options.
struct AdRequest {};

// What a full-screen loader loads: the placement's ad unit id and the request.
struct AdRequestConfiguration {
  std::string adUnitId;
  AdRequest request;

  static AdRequestConfiguration ForAdUnit(std::string adUnitId) { return {std::move(adUnitId), AdRequest{}}; }
};

const char* AdFormatName(AdFormat format);

}  // namespace sky
