/*
 * Takes a picture of the tower for sharing and reports the outcome. Share() fills the strip, asks
 * PictureShare for the picture and, once the request is accepted, hides the result card and the
 * dimming; OnFrame() waits until the request is no longer pending and then brings them back. The
 * answer arrives separately through a callback that writes the status text. capturing_ marks the
 * time between, blocks a second Share() and keeps the record panel hidden.
 */
#include "construction/tower_share.h"

#include <cstdio>
#include <filesystem>

#include "city_data/tower_of_the_day.h"
#include "construction/completion_window_ui.h"
#include "construction/construction_manager.h"
#include "construction/tower_manager.h"
#include "platform/core/world.h"
#include "platform/exchange/picture_share.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace sky {

namespace {

// A line the card has room for: a file kept in a folder by its name alone.
std::string Outcome(const FileExchange::Offered& answer) {
  if (!answer.ok) return Words::Format(WordId::kNotShared, answer.failure);
  const std::filesystem::path where(answer.where);
  // An answer with a folder in it, such as out/a.png, is shown as a.png; one without is shown as
  // it stands.
  return where.has_parent_path() ? Words::Format(WordId::kSavedAs, where.filename().string()) : answer.where;
}

}  // namespace

void TowerShare::OnSetUp() {
  if (Entity* s = strip.get()) s->SetActive(false);
  if (bound_) return;
  bound_ = true;
  BindClick(shareButton.get(), *this, &TowerShare::Share);
}

std::string TowerShare::Figures() const {
  int32_t standing = 0;
  if (const TowerManager* t = tower.get())
    for (const Ref<Transform>& block : t->placedBlocks)
      if (block) ++standing;
  const ConstructionManager* manager = ConstructionManager::Instance();
  const CompletionWindowUI* w = window.get();
  // Quality comes from the shown record, and counts as 0 without one.
  const int32_t quality = w && w->shownRecord() ? w->shownRecord()->quality : 0;
  if (manager) return Words::Format(WordId::kStandingOfTotal, standing, manager->totalBlocks, quality);
  return Words::Format(WordId::kStandingBlocks, standing, quality);
}

std::string TowerShare::Caption() const {
  std::string caption = Words::Format(WordId::kMyTower, Figures());
  const TowerOfTheDay* daily = TowerOfTheDay::Instance();
  if (daily && daily->practising())
    caption += Words::Format(WordId::kOfTheDaySuffix, TowerOfTheDay::DateText(daily->plan().day));
  return caption;
}

void TowerShare::Share() {
  const CompletionWindowUI* w = window.get();
  if (capturing_ || !w || !w->isOpen()) return;
  UIText::SetText(titleText, kTitle);
  UIText::SetText(figuresText, Figures());
  const TowerOfTheDay* daily = TowerOfTheDay::Instance();
  UIText::SetText(dateText,
                  daily && daily->practising()
                      ? Words::Format(WordId::kTowerOfTheDayOn, TowerOfTheDay::DateText(daily->plan().day))
                      : std::string());
  const std::string stamp = Culture::FormatIso8601(world().clock().Now());
  // "2026-01-01T10:22:03.000Z" -> "20260101-102203".
  std::string name = "skylift-tower-";
  // The first 19 characters end at the seconds; dropping the colons also keeps them out of the
  // file name.
  for (char c : stamp.substr(0, 19))
    if (c != '-' && c != ':') name += c == 'T' ? '-' : c;
  // The answer may come after this component is gone, so the callback goes through a Ref.
  Ref<TowerShare> self(this);
  PictureShare::Request request{name + ".png", Caption(), [self](const FileExchange::Offered& answer) {
                                  TowerShare* share = self.get();
                                  if (!share) return;
                                  UIText::SetText(share->statusText, Outcome(answer));
                                }};
  // Stepping aside waits for acceptance, so a refused request leaves the window's card and dimming
  // untouched.
  if (!world().System<PictureShare>().Ask(std::move(request))) return;
  capturing_ = true;
  StepAside(true);
}

void TowerShare::StepAside(bool aside) {
  if (Entity* card = resultCard.get()) card->SetActive(!aside);
  // Only hidden here: RecordMomentUI shows its panel again once capturing() is false.
  if (Entity* m = moment.get(); m && aside) m->SetActive(false);
  if (Entity* s = strip.get()) s->SetActive(aside);
  if (UIImage* d = dim.get()) {
    // Saved before it is cleared. A second call in a row with aside true would save the
    // transparent colour, which the capturing_ check in Share() prevents.
    if (aside) dimColor_ = d->color();
    d->SetColor(aside ? Color(0.0f, 0.0f, 0.0f, 0.0f) : dimColor_);
  }
}

void TowerShare::OnFrame() {
  // The picture is taken when its frame is drawn (or at its frame's end where nothing draws).
  if (!capturing_ || world().System<PictureShare>().pending()) return;
  capturing_ = false;
  StepAside(false);
}

}  // namespace sky
