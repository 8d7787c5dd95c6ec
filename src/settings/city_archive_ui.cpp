/*
 * Runs the export, import and undo of a city from button taps through to the notice or the restart
 * that follows. Import and undo meet in one question: each checks a file's text, parks the result
 * in incoming_, sets undoing_ and calls Ask(), and Replace() later reads both to choose what to
 * request. Export and import hand their work to the platform's file exchange and finish in a
 * callback, with waiting_ holding off a second request until then.
 */
#include "settings/city_archive_ui.h"

#include <utility>

#include "city_data/city_transfer.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/exchange/file_exchange.h"
#include "platform/exchange/safekeeping.h"
#include "platform/storage/storage_system.h"
#include "platform/text/text_lines.h"
#include "platform/text/words.h"
#include "platform/ui/bind_click.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

namespace sky {
namespace {

// A panel that is not linked or no longer exists is passed over.
void SetOpen(const Ref<Entity>& panel, bool open) {
  if (Entity* p = panel.get()) p->SetActive(open);
}

}  // namespace

void CityArchiveUI::OnSetUp() {
  // Made here, not at the first click: a click arrives inside the UI's input step, where the world's
  // systems must not change.
  world().System<Safekeeping>();
  SetOpen(questionPanel, false);
  SetOpen(noticePanel, false);
  RefreshUndo();
  // Set-up can run again: panels and the undo button are then brought up to date, but the clicks
  // stay bound once.
  if (bound_) return;
  bound_ = true;
  BindClick(exportButton.get(), *this, &CityArchiveUI::Export);
  BindClick(importButton.get(), *this, &CityArchiveUI::Import);
  BindClick(undoButton.get(), *this, &CityArchiveUI::Undo);
  BindClick(replaceButton.get(), *this, &CityArchiveUI::Replace);
  BindClick(cancelButton.get(), *this, &CityArchiveUI::Cancel);
  BindClick(noticeButton.get(), *this, &CityArchiveUI::CloseNotice);
}

void CityArchiveUI::OnFrame() {
  // The back key closes the settings window with whatever is open in it: that is no answer to the
  // question, and neither it nor the notice is to be found again when the window next opens.
  if (IsOpen(window)) return;
  // Asks for the panel's own flag, not IsOpen(): inside a closed window a panel is not active in
  // the tree, so IsOpen() would miss one still switched on.
  if (Entity* question = questionPanel.get(); question && question->active()) {
    question->SetActive(false);
    *incoming_ = {};
  }
  if (Entity* notice = noticePanel.get(); notice && notice->active()) notice->SetActive(false);
}

bool CityArchiveUI::IsOpen(const Ref<Entity>& panel) {
  const Entity* p = panel.get();
  return p && p->activeInTree();
}

void CityArchiveUI::Export() {
  // One flag covers both exports and picks, so neither starts while the other is unanswered.
  if (waiting_) return;
  const CityArchive::Content city = CityTransfer::FromWorld(world());
  const std::string summary = CityArchive::Summary(city);
  const std::string shown = CityArchive::Summary(city, Words::language());
  waiting_ = true;
  // The answer may come after this component is gone, so the callback holds a Ref and looks it up
  // again. The outcome of an export is logged even then; only the notice is dropped.
  Ref<CityArchiveUI> self(this);
  world().System<Safekeeping>().files().Offer(
      CityArchive::FileName(city.exported), CityArchive::Write(city),
      [self, summary, shown](const FileExchange::Offered& offered) {
        CityArchiveUI* ui = self.get();
        if (ui) ui->waiting_ = false;
        if (!offered.ok) {
          Log::Error("Export: the city file could not be kept (" + offered.failure + ")");
          if (ui) ui->ShowNotice(Words::Format(WordId::kCityNotExported, offered.failure));
          return;
        }
        Log::Info("Export: " + summary + " kept as \"" + offered.where + "\"");
        if (ui) ui->ShowNotice(Words::Format(WordId::kCityExported, shown, offered.where));
      });
}

void CityArchiveUI::Import() {
  if (waiting_) return;
  waiting_ = true;
  Ref<CityArchiveUI> self(this);
  world().System<Safekeeping>().files().Pick([self](const FileExchange::Picked& picked) {
    CityArchiveUI* ui = self.get();
    if (!ui) return;
    ui->waiting_ = false;
    // Backing out of the picker is no error: waiting_ is already cleared, and nothing is shown.
    if (picked.outcome == FileExchange::Picked::Outcome::Cancelled) return;
    if (picked.outcome == FileExchange::Picked::Outcome::Failed) {
      Log::Error("Import: no city file was picked (" + picked.failure + ")");
      ui->ShowNotice(Words::Format(WordId::kCityFileUnread, picked.failure, CityArchive::kUnchanged));
      return;
    }
    ui->Picked(picked.name, picked.text);
  });
}

// A refused file ends in a notice before incoming_ is touched; an accepted one is parked there
// until the player answers.
void CityArchiveUI::Picked(const std::string& name, const std::string& text) {
  CityArchive::Opened opened = CityArchive::Open(name, text, limits);
  if (opened.verdict != CityArchive::Opened::Verdict::Accepted) {
    ShowNotice(name + "\n" + opened.message + "\n" + CityArchive::kUnchanged.str());
    return;
  }
  incoming_ = std::move(opened.content);
  // An earlier undo question may have left this true, since neither Replace() nor Cancel() resets
  // it.
  undoing_ = false;
  Log::Info("Import: " + name + " holds " + CityArchive::Summary(incoming_) +
            std::string(Words::Text(kQuestionEnd.id(), Language::English)));
  Ask(CityArchive::Summary(incoming_, Words::language()) + kQuestionEnd.str());
}

void CityArchiveUI::Undo() {
  const StorageSystem& storage = world().System<StorageSystem>();
  const FileIo::ReadResult file = storage.io().Read(storage.dataDirectory() / CityTransfer::kUndoName);
  if (file.outcome != FileIo::ReadResult::Outcome::Read) {
    // The file could not be read, so the button's state is worked out afresh instead of showing a
    // notice.
    RefreshUndo();
    return;
  }
  // The kept city passes the same check, under the same limits, as a picked file.
  CityArchive::Opened opened = CityArchive::Open(CityTransfer::kUndoName, file.text, limits);
  if (opened.verdict != CityArchive::Opened::Verdict::Accepted) {
    ShowNotice(Words::Format(WordId::kCityNoUndo, opened.message));
    return;
  }
  incoming_ = std::move(opened.content);
  undoing_ = true;
  Ask(CityArchive::Summary(incoming_, Words::language()) + kUndoQuestionEnd.str());
}

// Both kinds of question share this panel, and an open notice gives way to it.
void CityArchiveUI::Ask(const std::string& question) {
  UIText::SetText(questionText, TextLines::Wrap(question, lineWidth));
  SetOpen(noticePanel, false);
  SetOpen(questionPanel, true);
}

// Without an undo button there is nothing to do. An empty data directory disables it before any
// look for the undo file.
void CityArchiveUI::RefreshUndo() {
  UIButton* button = undoButton.get();
  if (!button) return;
  const StorageSystem& storage = world().System<StorageSystem>();
  button->SetInteractable(!storage.dataDirectory().empty() &&
                          CityTransfer::HasUndo(storage.io(), storage.dataDirectory()));
}

void CityArchiveUI::Replace() {
  // incoming_ and undoing_ count only while the question is open, so a click arriving otherwise
  // must not start a replacement.
  if (!questionOpen()) return;
  SetOpen(questionPanel, false);
  Safekeeping& keeping = world().System<Safekeeping>();
  // Read from this world's clock now and carried by value, as are the limits, so the requested
  // work needs nothing from this component.
  const UtcTime now = world().clock().Now();
  if (undoing_) {
    // The parked city is not passed on: it served to word the question, and CityTransfer::Undo is
    // given the directory to work from.
    keeping.RequestFreshStart(
        [cityLimits = limits, now](const FileIo& io, const std::filesystem::path& directory) {
          CityTransfer::Undo(io, directory, cityLimits, now);
        });
    *incoming_ = {};
    return;
  }
  const CityTransfer::Keep keep = keeping.replaced() == Safekeeping::Replaced::OneUndo
                                      ? CityTransfer::Keep::OneUndo
                                      : CityTransfer::Keep::Copies;
  // The city is moved into the request, not copied; the reset afterwards leaves incoming_ plainly
  // empty rather than in a moved-from state.
  keeping.RequestFreshStart([city = std::move(*incoming_), keep, cityLimits = limits, now](
                                const FileIo& io, const std::filesystem::path& directory) {
    CityTransfer::Replace(io, directory, city, keep, cityLimits, now);
  });
  *incoming_ = {};
}

void CityArchiveUI::Cancel() {
  // Like Replace(), acts only on an open question; declining drops the parked city and leaves the
  // files alone.
  if (!questionOpen()) return;
  SetOpen(questionPanel, false);
  *incoming_ = {};
  Log::Info("Import: " + std::string(Words::Text(CityArchive::kUnchanged.id(), Language::English)));
}

void CityArchiveUI::CloseNotice() {
  SetOpen(noticePanel, false);
}

// Wraps the text to lineWidth characters and overwrites whatever an earlier notice said.
void CityArchiveUI::ShowNotice(const std::string& text) {
  UIText::SetText(noticeText, TextLines::Wrap(text, lineWidth));
  SetOpen(noticePanel, true);
}

}  // namespace sky
