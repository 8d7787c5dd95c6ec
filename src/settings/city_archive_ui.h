#pragma once

#include <cstddef>
#include <string>

#include "city_data/city_archive.h"
#include "city_data/city_limits.h"
#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/text/word.h"

namespace sky {

class UIButton;
class UIText;

// "Export city" and "Import city" of the settings window. Export hands the city as it stands to the
// platform's file exchange as a city file and says where it went. Import lets the player pick a city
// file, checks it as a start checks the city (a refused one is named in a notice and changes nothing),
// asks "Stage 4, 23 buildings, 18,240 coins — replace your city?", and only on "Replace" ends this game
// so that the files are replaced while nothing holds them, after which the game starts on the new city.
class CityArchiveUI : public ComponentOf<CityArchiveUI> {
 public:
  static constexpr Word kQuestionEnd{WordId::kCityReplaceQuestion};
  static constexpr Word kUndoQuestionEnd{WordId::kCityUndoQuestion};

  // The settings window the buttons are in: closing it closes the question and the notice too.
  Ref<Entity> window;
  Ref<UIButton> exportButton;
  Ref<UIButton> importButton;
  // Where the replaced city is kept as one undo: brings it back (usable while there is one).
  Ref<UIButton> undoButton;
  // The import question: its text, "Replace" and "Cancel".
  Ref<Entity> questionPanel;
  Ref<UIText> questionText;
  Ref<UIButton> replaceButton;
  Ref<UIButton> cancelButton;
  // What came of an export or a refused import; a tap on its button closes it.
  Ref<Entity> noticePanel;
  Ref<UIText> noticeText;
  Ref<UIButton> noticeButton;
  // What a city brought in may hold.
  CityLimits limits;
  // The characters a line of the question and the notice holds.
  size_t lineWidth = 36;

  void OnSetUp() override;
  void OnFrame() override;

  void Export();
  void Import();
  void Undo();
  void Replace();
  void Cancel();
  void CloseNotice();

  bool questionOpen() const { return IsOpen(questionPanel); }
  bool noticeOpen() const { return IsOpen(noticePanel); }
  // An export or a pick on its way (the platform has not answered yet).
  bool waiting() const { return waiting_; }

 private:
  static bool IsOpen(const Ref<Entity>& panel);
  void Picked(const std::string& name, const std::string& text);
  void ShowNotice(const std::string& text);

  void Ask(const std::string& question);
  void RefreshUndo();

  NotCopied<bool> bound_;
  NotCopied<bool> waiting_;
  // The city the open question would bring in, and whether it is the undo's.
  NotCopied<CityArchive::Content> incoming_;
  NotCopied<bool> undoing_;
};

}  // namespace sky
