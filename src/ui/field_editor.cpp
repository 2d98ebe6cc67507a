/*
 * Lets the user edit a fixed-width field directly in the screen's cells, which are the only store
 * of its text. The key loop turns each key into one operation on the field, and Enter reads the
 * cells back as the result. Every write moves the platform's cursor, so the loop sets it again
 * from the field's own column on each round.
 */
#include "ui/field_editor.h"

#include <algorithm>

#include "platform/key_codes.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

class Field {
 public:
  // The first column must be declared before the last, which is computed from it: width 10 at
  // column 5 ends at column 14.
  Field(Platform& platform, int pos, int width)
      : pf_(platform),
        row_(PosToRowColumn(pos).row),
        c0_(PosToRowColumn(pos).column),
        e_(c0_ + width - 1),
        x_(c0_) {}

  int row() const { return row_; }
  int x() const { return x_; }

  void ShowCursor() {
    pf_.SetCursor({.row = row_, .column = x_, .visible = 1, .start = 1, .end = 6});
  }
  void HideCursor() { pf_.SetCursor({.visible = 0}); }

  void Left() { x_ = std::max(x_ - 1, c0_); }
  void Right() { x_ = std::min(x_ + 1, e_); }
  void Home() { x_ = c0_; }
  void End() { x_ = e_; }

  void Backspace() {
    Put(x_, ' ');
    Left();
  }

  void Type(int code) {
    Put(x_, code);
    Right();
  }

  void BlankToEnd() {
    for (int j = x_; j <= e_; ++j) Put(j, ' ');
  }

  void OpenGap() {
    HideCursor();
    // Runs from the right so that each cell is read before it is overwritten; the last character
    // drops out of the field.
    for (int j = e_; j >= x_ + 1; --j) Put(j, Get(j - 1));
    Put(x_, ' ');
  }

  void CloseGap() {
    HideCursor();
    // Runs from the left for the same reason, and the freed last cell becomes blank.
    for (int j = x_; j <= e_ - 1; ++j) Put(j, Get(j + 1));
    Put(e_, ' ');
  }

  // Moves the text before the cursor about halfway into the free space behind it.
  void ShiftBeforeCursor() {
    Text before;
    for (int j = c0_; j < x_; ++j) before.push_back(Char(Get(j)));
    // In columns 5 to 14 with the cursor at 9, h is 2: the four characters from 5 to 8 move to 7
    // to 10, over what stood at 9 and 10. The cursor column stays 9.
    const int h = (e_ - x_) / 2;
    pf_.SetCursor({.row = row_, .column = c0_});
    pf_.PrintText(Text(h, ' ') + before);
  }

  Text Result() {
    HideCursor();
    Text result;
    for (int j = c0_; j <= e_; ++j) {
      const int code = Get(j);
      result.push_back(Char(code == '_' ? 0 : code));
    }
    return result;
  }

 private:
  int Get(int column) { return pf_.ReadCell(row_, column, CellPart::kCharacter); }
  void Put(int column, int code) {
    pf_.SetCursor({.row = row_, .column = column});
    pf_.PrintText(Text(1, Char(code)));
  }

  Platform& pf_;
  int row_;
  int c0_;
  int e_;
  int x_;
};

}  // namespace

Text EditField(Program& program, int pos, int width, bool capitals) {
  Platform& pf = program.platform;
  Field field(pf, pos, width);
  for (;;) {
    const Text key = pf.PollKey(KeyRead::kField);
    field.ShowCursor();
    if (key.empty()) continue;
    program.keys.LastKey = key;
    // Two characters mean an extended key, whose second character is the scan code; unlisted ones
    // are ignored.
    if (key.size() == 2) {
      switch (Code(key[1])) {
        case scan::kLeft:
          field.Left();
          break;
        case scan::kRight:
          field.Right();
          break;
        case scan::kCtrlLeft:
          field.Home();
          break;
        case scan::kCtrlRight:
          field.End();
          break;
        case scan::kCtrlEnd:
          field.BlankToEnd();
          break;
        case scan::kInsert:
          field.OpenGap();
          break;
        case scan::kDelete:
          field.CloseGap();
          break;
        case scan::kF10:
          field.ShiftBeforeCursor();
          break;
        default:
          break;
      }
      continue;
    }
    const int code = Code(key[0]);
    if (code == key_code::kEnter) return field.Result();
    if (code == key_code::kEscape) throw RestartCycle{};
    if (code == key_code::kBackspace) {
      field.Backspace();
    } else if (code >= 32 && code <= 126) {
      // 'a' is 97 and becomes 65, 'A'.
      field.Type(capitals && code >= 'a' && code <= 'z' ? code - 32 : code);
    }
  }
}

}  // namespace kestovar
