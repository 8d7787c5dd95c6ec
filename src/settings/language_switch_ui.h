#pragma once

#include "platform/core/component.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;
class UIText;

// The settings window's language button: it shows the language the game speaks, in that language
// ("English", "Русский"), and a click switches to the other one, keeps the choice and builds the
// scene again so that every text reads in it at once. In a construction the scene is not built again
// (that would throw the tower away): the texts the scene writes as it goes change at once, the rest
// with the next scene.
class LanguageSwitchUI : public ComponentOf<LanguageSwitchUI> {
 public:
  Ref<UIButton> button;
  Ref<UIText> label;
  // The scene that is built again on a switch; empty: none.
  const char* reloadedScene = nullptr;

  void OnSetUp() override;
  void OnFrame() override { Refresh(); }

  void Switch();
  void Refresh();

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
