#include "help/help_viewer.h"

#include "help/help_file_names.h"
#include "platform/key_codes.h"
#include "ui/attempt_under_trap.h"
#include "ui/bottom_row.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

bool LoadHelpScreen(Program& program, const Text& fileDrivePrefix, const Text& name) {
  Platform& pf = program.platform;
  // Only the first file was looked for on entry; any other may be missing or damaged, and
  // that must not end the program.
  return AttemptUnderTrap(
      pf, [&] { pf.LoadScreenImage(fileDrivePrefix + name, program.colours.displayMemory); });
}

void ShowCannotBeShown(Program& program, const Text& name) {
  Platform& pf = program.platform;
  const ColorScheme& colours = program.colours;
  const Text notice = " Help screen " + name + " cannot be shown ";
  ClearBottomRow(pf);
  pf.SetColours(colours.black, colours.white);
  PrintAt(pf, 25, 41 - static_cast<int>(notice.size()) / 2, notice);
  // The main menu clears in the foreground it finds; it must not be the colour of its box.
  pf.SetColours(colours.white, colours.black);
}

// The screen number of the function key pressed; ESC leaves the help.
int ChosenScreen(Platform& pf) {
  for (;;) {
    const Text key = pf.PollKey();
    if (key.size() == 1 && Code(key[0]) == key_code::kEscape) throw ShowMainMenuAfresh{};
    if (key.size() == 2 && Code(key[1]) >= scan::kF1 && Code(key[1]) <= scan::kF10) {
      return Code(key[1]) - scan::kF1 + 1;
    }
  }
}

}  // namespace

void ShowHelpScreens(Program& program, const Text& fileDrivePrefix) {
  Platform& pf = program.platform;
  const ColorScheme& colours = program.colours;
  pf.SetColours(colours.white, colours.black);
  pf.ClearScreen();
  Text current = HelpFileName(1);
  for (;;) {
    if (!LoadHelpScreen(program, fileDrivePrefix, current)) ShowCannotBeShown(program, current);
    current = HelpFileName(ChosenScreen(pf));
  }
}

}  // namespace kestovar
