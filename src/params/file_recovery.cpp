#include "params/file_recovery.h"

#include "ui/drive_letter_prompt.h"
#include "ui/frames.h"
#include "ui/prompt.h"
#include "ui/screen_pos.h"

namespace kestovar {
namespace {

// Fixed colours: at start-up this screen comes before any colour scheme has been chosen.
constexpr int kWhite = 7;
constexpr int kBrightWhite = 15;
constexpr int kBlinkingBrightWhite = 31;

}  // namespace

void FileRecovery(Program& program, Parameters& parameters) {
  Platform& pf = program.platform;
  pf.SetColours(kBlinkingBrightWhite);
  DrawSingleFrame(program, ScreenPos(9, 17), 44, 4);
  pf.SetColours(kWhite);
  PrintAt(pf, 10, 28, "Cannot Find INITIAL2 file");
  pf.SetCursor({.row = 25, .column = 37});
  PrintPrompt(pf, {{"ESC", kBrightWhite}, {"ape", kWhite}});
  parameters.FileDrivePrefix = AskForDriveLetter(program) + ":";
}

}  // namespace kestovar
