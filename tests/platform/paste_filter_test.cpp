#include "platform/paste_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

constexpr KeyRead kOne = KeyRead::kOneKey;
constexpr KeyRead kField = KeyRead::kField;

// One poll of a key read: the read and what the keyboard gave it.
struct Poll {
  KeyRead read;
  Text key;
  int paste;  // 0: typed
};

// Only the read waiting when a paste came takes of it: a one-key read its first key, a field
// its characters up to the first control key; every later read gets nothing of it.
TEST(PasteFilter, APasteGoesToTheReadItCameToAlone) {
  struct Case {
    const char* what;
    std::vector<Poll> polls;
    Text given;  // the keys the reads were given, one after another
    int beeps;
  };
  const std::vector<Case> cases = {
      {"a menu takes the first key, the next question none",
       {{kOne, "C", 1}, {kOne, "Y", 1}, {kOne, "Z", 1}},
       "C",
       1},
      {"a menu's key, then a field gets nothing", {{kOne, "C", 1}, {kField, "N", 1}}, "C", 1},
      {"a field up to the line end, the next read nothing",
       {{kField, "a", 1}, {kField, "b", 1}, {kField, "\r", 1}, {kOne, "x", 1}},
       "ab",
       1},
      {"a field takes a whole paste without a line end",
       {{kField, "a", 1}, {kField, "b", 1}, {kOne, "\r", 0}},
       "ab\r",
       0},
      {"the next paste is taken afresh",
       {{kOne, "C", 1}, {kOne, "Y", 1}, {kOne, "N", 2}, {kOne, "X", 2}},
       "CN",
       2},
      {"a key typed after a cut paste is a key",
       {{kOne, "C", 1}, {kOne, "Y", 1}, {kOne, "Y", 0}},
       "CY",
       1},
      {"a line end first is no key at a menu either", {{kOne, "\r", 1}, {kOne, "C", 1}}, "", 1},
      {"an extended key in a paste is none", {{kField, Text{'\0', 'H'}, 1}}, "", 1},
      {"polls that find nothing take nothing",
       {{kOne, "", 0}, {kOne, "C", 1}, {kOne, "", 0}, {kField, "x", 1}},
       "C",
       1},
      {"typed keys all count",
       {{kOne, "\r", 0}, {kOne, "\x1b", 0}, {kField, "a", 0}},
       "\r\x1b"
       "a",
       0},
  };
  for (const Case& c : cases) {
    PasteFilter filter;
    Text given;
    int beeps = 0;
    for (const Poll& poll : c.polls) {
      const PasteFilter::Outcome outcome = filter.Take({poll.key, poll.paste}, poll.read);
      given += outcome.key;
      beeps += outcome.beep ? 1 : 0;
    }
    EXPECT_EQ(given, c.given) << c.what;
    EXPECT_EQ(beeps, c.beeps) << c.what;
  }
}

}  // namespace
}  // namespace kestovar
