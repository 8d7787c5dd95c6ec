#pragma once

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"

namespace sky {

class UIButton;

// The small settings window of a scene: the gear button opens it, its close button (or the back key,
// through the scene) closes it. What it holds are rows of their own components (the vibration
// switch, ...), so a new setting is a new row and nothing here changes.
class SettingsWindowUI : public ComponentOf<SettingsWindowUI> {
 public:
  Ref<Entity> panel;  // open exactly while this object is active
  Ref<UIButton> openButton;
  Ref<UIButton> closeButton;

  void Open();
  void Close();
  bool isOpen() const;

  void OnSetUp() override;

 private:
  NotCopied<bool> bound_;
};

}  // namespace sky
