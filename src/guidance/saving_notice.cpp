/*
 * Polls the storage system for unwritten files every frame, turns them into one sentence, and
 * touches the panel and text only when that sentence or the panel's state differs.
 */
#include "guidance/saving_notice.h"

#include "platform/core/world.h"
#include "platform/storage/storage_system.h"
#include "platform/text/text_lines.h"
#include "platform/text/words.h"
#include "platform/ui/ui_text.h"

namespace sky {

std::string SavingNotice::Describe(const std::vector<SaveWriter::Unwritten>& files) {
  // The empty result tells Refresh to hide the panel, and front() below needs a non-empty list.
  if (files.empty()) return {};
  std::string names;
  for (const SaveWriter::Unwritten& file : files)
    names += (names.empty() ? "" : ", ") + file.path.filename().string();
  return Words::Format(WordId::kNotSavedYet, names, files.front().why);
}

void SavingNotice::OnSetUp() {
  Refresh();
}

void SavingNotice::OnFrame() {
  Refresh();
}

void SavingNotice::Refresh() {
  const std::string wanted = Describe(world().System<StorageSystem>().UnwrittenFiles());
  Entity* p = panel.get();
  // At set-up both strings may be empty while the panel is still active, so its state is compared
  // too.
  if (wanted == *shownText_ && p && p->active() == !wanted.empty()) return;
  shownText_ = wanted;
  UIText::SetText(text, TextLines::Wrap(wanted, lineWidth));
  if (p) p->SetActive(!wanted.empty());
}

bool SavingNotice::shown() const {
  const Entity* p = panel.get();
  return p && p->active();
}

}  // namespace sky
