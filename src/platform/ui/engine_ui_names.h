#pragma once

namespace sky {

// The UI elements that the engine itself makes or acts on by name. Scripts, the state dump and
// tests find them by these names, so the game's own table (SceneNames) takes them from here.
struct EngineUiNames {
  // A full-screen ad on the screen (MobileAds): a panel over every scene on its own canvas, its
  // title and its line of text, and the close button with its caption.
  static constexpr const char* kAdCanvas = "AdCanvas";
  static constexpr const char* kAdOverlay = "AdOverlay";
  static constexpr const char* kAdOverlayTitle = "AdOverlayTitle";
  static constexpr const char* kAdOverlayText = "AdOverlayText";
  static constexpr const char* kAdCloseButton = "AdCloseButton";
  static constexpr const char* kAdCloseButtonLabel = "AdCloseButtonLabel";
  // A sticky banner on the screen (BannerView): the element of the current scene, its canvas and
  // its text.
  static constexpr const char* kAdBannerCanvas = "AdBannerCanvas";
  static constexpr const char* kAdBanner = "AdBanner";
  static constexpr const char* kAdBannerText = "AdBannerText";
  // The game's debug console, which the desktop's console key shows and hides by this name.
  static constexpr const char* kDebugConsole = "DebugConsole";
};

}  // namespace sky
