#pragma once

#include "platform/access/text_size.h"
#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class PreferenceStore;
class UIButton;
class UIText;
class World;

// The settings window's text size button: it shows the size in use ("Normal", "Large") and
// a click steps to the next, back to Normal after the largest. The choice is kept under "TextSize"
// (in percent) and takes effect at once: every text of both scenes is drawn at the new size from the
// next frame on, and the windows lay themselves out for it.
class TextSizeSwitchUI : public ComponentOf<TextSizeSwitchUI> {
 public:
  Ref<UIButton> button;
  Ref<UIText> label;

  // The player's kept choice; Normal while never chosen.
  static TextSize::Size Choice(const PreferenceStore& prefs);
  // Hands the kept choice to the world's TextSize (at each scene's start).
  static void Apply(World& world);

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  void Step();
  void Refresh();

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
