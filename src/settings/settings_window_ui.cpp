/*
 * Opens and closes a window by activating its panel; the panel's own state is the only record of
 * being open.
 */
#include "settings/settings_window_ui.h"

#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"

namespace sky {

void SettingsWindowUI::OnSetUp() {
  // Stands before the guard, so a repeated set-up closes the window too, without binding the
  // buttons again.
  Close();
  if (bound_) return;
  bound_ = true;
  BindClick(openButton.get(), *this, &SettingsWindowUI::Open);
  BindClick(closeButton.get(), *this, &SettingsWindowUI::Close);
}

void SettingsWindowUI::Open() {
  if (Entity* p = panel.get()) p->SetActive(true);
}

void SettingsWindowUI::Close() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

// A missing panel reads as closed.
bool SettingsWindowUI::isOpen() const {
  const Entity* p = panel.get();
  return p && p->activeInTree();
}

}  // namespace sky
