#pragma once

#include <vterm.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestovar::bench {

// One cell as the terminal shows it: its characters, colours and the attributes the program
// sets.
struct ShownCell {
  std::array<std::uint32_t, VTERM_MAX_CHARS_PER_CELL> chars{};
  VTermColor foreground{};
  VTermColor background{};
  bool bold = false;
  bool blink = false;
  bool reverse = false;

  bool operator==(const ShownCell& other) const;
  // No character shows: none, a space, or one in its own background (the waiting marker's gap).
  bool Blank() const;
};

// The screen of a terminal of 25 x 80 for the bytes it has received, as libvterm emulates it:
// what a user sees, whatever sequences the program sent to get there.
class EmulatedScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  EmulatedScreen();
  ~EmulatedScreen();
  EmulatedScreen(const EmulatedScreen&) = delete;
  EmulatedScreen& operator=(const EmulatedScreen&) = delete;

  void Feed(std::string_view bytes);
  // Row by row.
  std::vector<ShownCell> Cells() const;
  // The row's characters below 128, any other as '?'; row from 0.
  std::string RowText(int row) const;

 private:
  VTerm* terminal_;
  VTermScreen* screen_;
};

}  // namespace kestovar::bench
