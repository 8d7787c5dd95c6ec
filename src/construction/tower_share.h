#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/render/color.h"

namespace sky {

class CompletionWindowUI;
class TowerManager;
class UIButton;
class UIImage;
class UIText;

// Shares a picture of the finished tower with its figures from the result window: for the one frame
// of the picture the window's card and dimming step aside and a strip with the game's name, the
// tower's figures and, for a tower of the day, its date shows over the framed tower; the platform
// then shares the picture (a browser's share sheet, else a download; a PNG in the export folder on a
// desktop) and the line under the button says what came of it. Nothing leaves the device but through
// the player's own choice of where to share it.
class TowerShare : public ComponentOf<TowerShare> {
 public:
  static constexpr const char* kTitle = "SKYLIFT";

  Ref<CompletionWindowUI> window;
  Ref<TowerManager> tower;
  Ref<UIButton> shareButton;
  Ref<Entity> resultCard;  // stepped aside for the picture
  Ref<UIImage> dim;        // the window's dimming, cleared for the picture
  Ref<Entity> moment;      // the record's moment, out of the picture
  Ref<Entity> strip;       // shown for the picture only
  // Filled when the picture is made: the strip is part of the picture only.
  Ref<UIText> titleText;
  Ref<UIText> figuresText;
  Ref<UIText> dateText;
  Ref<UIText> statusText;  // what came of the last share

  TowerShare() = default;

  void OnSetUp() override;
  void OnFrame() override;

  void Share();
  bool capturing() const { return capturing_; }

  // "18 of 20 blocks standing · 92%".
  std::string Figures() const;
  // The line that goes with the picture.
  std::string Caption() const;

 private:
  void StepAside(bool aside);

  NotCopied<bool> bound_;
  NotCopied<bool> capturing_;
  Color dimColor_{0.0f, 0.0f, 0.0f, 0.55f};
};

}  // namespace sky
