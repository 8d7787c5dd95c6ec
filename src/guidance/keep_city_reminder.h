#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/not_copied.h"
#include "platform/core/ref.h"
#include "platform/core/utc_clock.h"
#include "platform/text/word.h"

namespace sky {

class UIButton;

// The line on the island while the platform may throw the city away: a browser that has not
// granted the site persistent storage, to a page that was not added to the home screen, deletes a
// site's storage when it pleases (after days without a visit, or when space runs short). It says so
// and how to keep the city, once a UTC day at most (the day it last showed is kept under
// "KeepReminderDay"), only on the island (never during a construction), until a tap dismisses it.
// It waits for the platform's answer to the request for persistence, so that a grant that comes a
// moment after the start shows nothing, and for a city to keep: a first screen without a building
// says nothing of keeping it. It gives way to the first-run hints: while a hint shows, the line
// waits.
class KeepCityReminder : public ComponentOf<KeepCityReminder> {
 public:
  static constexpr Word kText{WordId::kKeepCityReminder};

  Ref<Entity> panel;   // shown exactly while the line is
  Ref<UIButton> line;  // the whole line: a tap dismisses it
  // The characters a line of its text holds at the normal text size; larger text breaks it shorter.
  size_t lineWidth = 44;

  void OnSetUp() override;
  void OnFrame() override;

  void Dismiss();
  bool shown() const;
  // Breaks the line's text for the text size in use, when that changed.
  void Rewrap();

  // The UTC day of `time`, counted from 1970-01-01.
  static int32_t DayOf(UtcTime time);

 private:
  // Whether the line is due today (the day is marked when it first shows).
  void Decide();
  NotCopied<bool> bound_;
  NotCopied<size_t> wrappedAt_;
  NotCopied<bool> decided_;
  NotCopied<bool> wanted_;
};

}  // namespace sky
