/*
 * Shows a panel listing the beaten records while the result window is open, and hides it when
 * there is nothing to say. OnFrame() rebuilds the text through Text(), which reads TowerRecords,
 * and derives the panel's visibility from whether that text is empty. The panel starts hidden at
 * set-up.
 */
#include "construction/record_moment_ui.h"

#include "construction/completion_window_ui.h"
#include "construction/tower_records.h"
#include "construction/tower_share.h"
#include "platform/text/culture.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

void RecordMomentUI::OnSetUp() {
  if (Entity* p = panel.get()) p->SetActive(false);
}

std::string RecordMomentUI::Text() const {
  const TowerRecords* r = records.get();
  if (!r || !r->entered()) return {};
  std::string lines;
  for (const RecordBook::Beaten& beaten : r->beaten()) lines += "\n" + RecordBook::BeatenText(beaten);
  if (r->day() && r->day()->newBest)
    lines += Words::Format(WordId::kBestTowerOfTheDay,
                           RecordBook::ValueText(RecordBook::Record::TallestTower, r->day()->bestBlocks),
                           r->day()->bestQuality);
  return lines.empty() ? std::string() : kTitle.str() + lines;
}

void RecordMomentUI::OnFrame() {
  const CompletionWindowUI* w = window.get();
  const TowerShare* picture = share.get();
  const bool shown = w && w->isOpen() && !(picture && picture->capturing());
  const std::string moment = shown ? Text() : std::string();
  Entity* p = panel.get();
  if (!p) return;
  // An empty text leaves the old one in place, since the panel is being hidden anyway.
  if (!moment.empty()) UIText::SetText(text, moment);
  if (p->active() != !moment.empty()) p->SetActive(!moment.empty());
}

}  // namespace sky
