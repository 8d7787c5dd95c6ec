/*
 * Shows and hides a settings panel from an open and a close button; starting closes the panel and
 * wires the clicks, and whether it is open is read from the panel itself, not from a flag.
 */
#include "city_data/settings_window_ui.h"

#include "platform/ui/ui_button.h"

namespace sky {

SettingsWindowUI::SettingsWindowUI(const SettingsWindowUI& other)
    : ComponentOf<SettingsWindowUI>(other),
      panel(other.panel),
      openButton(other.openButton),
      closeButton(other.closeButton) {}

void SettingsWindowUI::OnStart() {
  Close();
  // A second start closes the panel again but adds no further listeners.
  if (bound_) return;
  bound_ = true;
  // The buttons may outlive the window within a frame: the handlers check that it is still there.
  Ref<SettingsWindowUI> self(this);
  if (UIButton* open = openButton.get())
    open->onClick.AddListener([self] {
      if (SettingsWindowUI* w = self.get()) w->Open();
    });
  if (UIButton* close = closeButton.get())
    close->onClick.AddListener([self] {
      if (SettingsWindowUI* w = self.get()) w->Close();
    });
}

void SettingsWindowUI::Open() {
  if (Entity* p = panel.get()) p->SetActive(true);
}

void SettingsWindowUI::Close() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

bool SettingsWindowUI::isOpen() const {
  const Entity* p = panel.get();
  // An active panel under an inactive parent counts as closed.
  return p && p->activeInHierarchy();
}

}  // namespace sky
