#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/storage/save_writer.h"

namespace sky {

class UIText;

// The line on the island while a save cannot be written (a full disk, one that turned read-only or
// went away): it names the files that wait and why, and stays until every one is written, so that
// a player never closes the game believing the city is safe when it is not. The writer keeps trying
// meanwhile. It takes no taps: the island under it plays on.
class SavingNotice : public ComponentOf<SavingNotice> {
 public:
  SavingNotice() = default;
  // Copies the links; what it last showed belongs to the original.

  Ref<Entity> panel;  // shown exactly while a save waits
  Ref<UIText> text;
  // The characters a line of the notice holds.
  size_t lineWidth = 44;

  void OnSetUp() override;
  void OnFrame() override;
  bool shown() const;

  // "Not saved yet: buildings.json, preferences.json (writing: No space left on device). The game
  // keeps trying."
  static std::string Describe(const std::vector<SaveWriter::Unwritten>& files);

 private:
  void Refresh();

  NotCopied<std::string> shownText_;
};

}  // namespace sky
