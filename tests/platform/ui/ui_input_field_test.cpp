#include "platform/ui/ui_input_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/event_system.h"

namespace sky {
namespace {

class UIInputFieldTest : public ::testing::Test {
 protected:
  UIInputField& Field(InputContentType type = InputContentType::Standard) {
    UIInputField& f = world.Create("Field").Add<UIInputField>();
    f.contentType = type;
    f.onValueChanged.Connect([this](const std::string& text) { changes.push_back(text); });
    return f;
  }
  // Focuses the way a press does.
  void Focus(UIInputField& f) { world.System<EventSystem>().SetFocus(&f); }

  World world;
  std::vector<std::string> changes;
};

TEST_F(UIInputFieldTest, WritingFiresOnlyWhenTheTextReallyChanges) {
  struct Case {
    const char* holds;
    const char* written;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"8", "8", {}}, {"8", "9", {"9"}},      {"8", "", {""}},
      {"", "", {}},   {"12", "012", {"012"}},  // another text, even if the same number
  };
  for (const Case& c : cases) {
    UIInputField& f = Field();
    f.SetTextWithoutNotify(c.holds);
    changes.clear();
    f.SetText(c.written);
    EXPECT_EQ(changes, c.expected) << c.holds << " <- " << c.written;
    EXPECT_EQ(f.text(), c.written);
  }
}

TEST_F(UIInputFieldTest, SetTextWithoutNotifyChangesTheTextSilently) {
  UIInputField& f = Field();
  f.SetTextWithoutNotify("20");
  EXPECT_EQ(f.text(), "20");
  EXPECT_TRUE(changes.empty());
}

TEST_F(UIInputFieldTest, IntegerFieldsKeepDigitsAndALeadingMinus) {
  struct Case {
    const char* holds;
    const char* typed;
    const char* expected;
  };
  const Case cases[] = {
      {"", "12a3", "123"}, {"", "-5", "-5"},  {"", "--5", "-5"}, {"", "1-2", "12"},
      {"7", "-", "7"},     {"7", " 8", "78"}, {"", "1.5", "15"}, {"", "\xD9\xA3", ""},  // a non-ASCII digit
  };
  for (const Case& c : cases) {
    UIInputField& f = Field(InputContentType::IntegerNumber);
    f.SetTextWithoutNotify(c.holds);
    f.TypeText(c.typed);
    EXPECT_EQ(f.text(), c.expected) << c.holds << " + " << c.typed;
  }
  UIInputField& f = Field(InputContentType::IntegerNumber);
  changes.clear();
  f.SetText("abc");  // written text is filtered alike
  EXPECT_EQ(f.text(), "");
  EXPECT_TRUE(changes.empty());
}

TEST_F(UIInputFieldTest, StandardFieldsDropLineBreaksAndKeepTheRest) {
  UIInputField& f = Field();
  f.TypeText("Dom\n \xC3\xA9\t1");
  EXPECT_EQ(f.text(),
            "Dom \xC3\xA9"
            "1");
  f.DeleteBackward();
  f.DeleteBackward();  // removes the whole two-byte character
  EXPECT_EQ(f.text(), "Dom ");
}

TEST_F(UIInputFieldTest, FocusingSelectsAllSoTheFirstEditReplacesTheText) {
  UIInputField& f = Field(InputContentType::IntegerNumber);
  f.SetTextWithoutNotify("8");
  Focus(f);
  EXPECT_TRUE(f.allSelected());
  f.TypeText("2");
  f.TypeText("0");
  EXPECT_EQ(f.text(), "20");
  EXPECT_EQ(changes, (std::vector<std::string>{"2", "20"}));
  Focus(f);  // already focused: the selection stays as it is
  EXPECT_FALSE(f.allSelected());
  world.System<EventSystem>().SetFocus(nullptr);
  Focus(f);
  f.DeleteBackward();  // with everything selected: clears
  EXPECT_EQ(f.text(), "");
}

TEST_F(UIInputFieldTest, LosingTheFocusEndsTheEditOnce) {
  UIInputField& f = Field();
  std::vector<std::string> ended;
  f.onEndEdit.Connect([&ended](const std::string& text) { ended.push_back(text); });
  EventSystem& events = world.System<EventSystem>();
  events.SetFocus(nullptr);  // never focused: nothing ends
  Focus(f);
  f.TypeText("abc");
  EXPECT_TRUE(ended.empty()) << "typing does not end the edit";
  events.SetFocus(nullptr);  // the enter key, or a press elsewhere
  events.SetFocus(nullptr);
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});

  // A field hidden while it has the focus ends its edit when the focus is next asked for.
  Focus(f);
  f.entity().SetActive(false);
  EXPECT_EQ(events.focusedField(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"abc", "abc"}));
}

// The block-count window writes the floor back into the field from its change listener.
TEST_F(UIInputFieldTest, AListenerThatWritesBackAFloorSettlesAfterOneMoreChange) {
  UIInputField& f = Field(InputContentType::IntegerNumber);
  int recalcs = 0;
  f.onValueChanged.Connect([&](const std::string&) {
    ++recalcs;
    int blocks = 8;
    try {
      blocks = std::max(8, std::stoi(f.text()));
    } catch (...) {
    }
    f.SetText(std::to_string(blocks));
  });
  f.SetTextWithoutNotify("8");
  Focus(f);
  f.TypeText("3");
  EXPECT_EQ(f.text(), "8");
  EXPECT_EQ(recalcs, 2);  // "3", then the floor written back; writing "8" again fires nothing
  f.DeleteBackward();
  EXPECT_EQ(f.text(), "8");
  EXPECT_EQ(recalcs, 4);
  f.TypeText("5");  // appended: 85 stands
  EXPECT_EQ(f.text(), "85");
  EXPECT_EQ(recalcs, 5);
}

}  // namespace
}  // namespace sky
