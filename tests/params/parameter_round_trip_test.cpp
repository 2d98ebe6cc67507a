// A parameter file read at start, shown in the editor and saved with S: the next start must
// load what was saved, and find the values that were saved.
#include <gtest/gtest.h>

#include "control/start_up.h"
#include "params/parameter_editor.h"
#include "params/parameter_file.h"
#include "params_fixture.h"

namespace kestovar::testing {
namespace {

using Keys = std::vector<Text>;
using Entries5 = std::array<Text, 5>;

const Text kDown = ExtendedKey(80);

// One start of the program over drive A, as far as its parameters go.
struct Start {
  Start(const TempFolder& a, const TempFolder& b) : t(DrivesAB(a, b)) {
    PrepareParameterState(t, "");
  }
  // Loads and corrects the file as start-up does; false when it was refused (then the
  // recovery screen is left with Esc).
  bool Load() {
    t.console.Add("\x1b");
    try {
      LoadParameters(t.program, t.state().parameters);
    } catch (const RestartCycle&) {
      return false;
    }
    ApplyLoadedParameters(t.program, t.state());
    t.console.keys.clear();
    return true;
  }
  // Types the keys into the editor, then leaves it with X and saves with S.
  void EditAndSave(const Keys& keys) {
    for (const Text& key : keys) t.console.Add(key);
    t.console.Add("X");
    t.console.Add("S");
    EXPECT_THROW(ParameterEditor(t.program, t.state().parameters, t.state().printer.codes),
                 RestartCycle);
  }
  TestProgram t;
};

TEST(ParameterRoundTrip, WhatTheEditorSavesTheNextStartLoadsUnchanged) {
  const std::string rest = "LPT1\r\nC\r\n";
  const struct {
    const char* name;
    std::string file;
    Keys keys;
    Entries5 shown;  // after the load's corrections
    Entries5 next;   // at the next start
  } cases[] = {
      {"a quoted ready flag holding a comma",
       "0\r\n1\r\n\"1,2\"\r\n" + rest,
       {},
       {"0", "1", "1", "LPT1", "C"},
       {"0", "1", "1", "LPT1", "C"}},
      {"a quoted ready flag over two lines",
       "0\r\n1\r\n\"\r\n\"\r\n" + rest,
       {},
       {"0", "1", "0", "LPT1", "C"},
       {"0", "1", "0", "LPT1", "C"}},
      {"a quoted tab holding a comma",
       "\"5,1\"\r\n2\r\n144\r\n" + rest,
       {},
       {"5", "2", "144", "LPT1", "C"},
       {"5", "2", "144", "LPT1", "C"}},
      {"a quoted monitor that is a comma",
       "0\r\n1\r\n144\r\nLPT1\r\n\",\"\r\n",
       {},
       {"0", "1", "144", "LPT1", "M"},
       {"0", "1", "144", "LPT1", "M"}},
      // Code 29 moves the cursor back: the quote is shown over the field's first cell.
      {"a ready flag that shows a quote in its field",
       "0\r\n1\r\n7\x1d\"\r\n" + rest,
       {},
       {"0", "1", "7\x1d\"", "LPT1", "C"},
       {"0", "1", "0", "LPT1", "C"}},
      {"a quote inside a ready flag stays",
       "0\r\n1\r\n1\"\r\n" + rest,
       {},
       {"0", "1", "1\"", "LPT1", "C"},
       {"0", "1", "1\"", "LPT1", "C"}},
      {"a comma typed into the tab",
       "12\r\n1\r\n144\r\n" + rest,
       {","},
       {"12", "1", "144", "LPT1", "C"},
       {"0", "1", "144", "LPT1", "C"}},
      {"a comma typed into the ready flag",
       "12\r\n1\r\n144\r\n" + rest,
       {kDown, kDown, ","},
       {"12", "1", "144", "LPT1", "C"},
       {"12", "1", "0", "LPT1", "C"}},
      {"a comma typed after a digit of the ready flag",
       "12\r\n1\r\n144\r\n" + rest,
       {kDown, kDown, "2", ","},
       {"12", "1", "144", "LPT1", "C"},
       {"12", "1", "2", "LPT1", "C"}},
      {"a comma typed into the monitor",
       "12\r\n1\r\n144\r\n" + rest,
       {kDown, kDown, kDown, kDown, ","},
       {"12", "1", "144", "LPT1", "C"},
       {"12", "1", "144", "LPT1", "M"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder a, b;
    a.Write("INITIAL2", c.file);
    Start first(a, b);
    ASSERT_TRUE(first.Load());
    EXPECT_EQ(Entries(first.t.state()), c.shown);
    first.EditAndSave(c.keys);

    Start next(a, b);
    EXPECT_TRUE(next.Load()) << "refused:\n" << a.Read("INITIAL2");
    EXPECT_EQ(Entries(next.t.state()), c.next);
  }
}

}  // namespace
}  // namespace kestovar::testing
