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
  // The ring round the control the keyboard's focus is on (KeyboardFocus): its canvas and its four
  // sides, each with its shadow ("FocusRingLeftShadow" and so on).
  static constexpr const char* kFocusRing = "FocusRing";
  static constexpr const char* kFocusRingLeft = "FocusRingLeft";
  static constexpr const char* kFocusRingBottom = "FocusRingBottom";
  static constexpr const char* kFocusRingRight = "FocusRingRight";
  static constexpr const char* kFocusRingTop = "FocusRingTop";
  // The game's debug console, which the desktop's console key shows and hides by this name.
  static constexpr const char* kDebugConsole = "DebugConsole";
};

}  // namespace sky
