#pragma once

#include <array>
#include <memory>
#include <stdexcept>

#include "platform/platform.h"
#include "platform/text.h"
#include "ui/dialogues_above.h"

// The one program-wide state. Every dialogue reads and writes it, so it is declared here,
// below the dialogues, rather than in control, which only assigns most of it.
namespace kestovar {

// Colour entries, chosen together from the monitor type.
struct ColorScheme {
  int white = 0;
  int black = 0;
  int blue = 0;
  int cyan = 0;
  int red = 0;
  int lightGreen = 0;
  int lightRed = 0;
  int yellow = 0;
  int brightWhite = 0;
  int brightWhiteBlinking = 0;
  int displayMemory = 0;  // the monitor's display segment; this host has one cell store
};

// The twelve box characters, set once at start-up.
struct BoxChars {
  Text doubleTopLeft, doubleTopRight, doubleBottomLeft, doubleBottomRight;
  Text doubleHorizontal, doubleVertical;
  Text singleTopLeft, singleTopRight, singleBottomLeft, singleBottomRight;
  Text singleHorizontal, singleVertical;
};

struct WaitingMarker {
  Text text;
  int currentRow = 0;
  int currentColumn = 0;
  int currentCharacter = 0;
  int previousRow = 0;
  int previousColumn = 0;
  int previousCharacter = 0;
  int trackAttribute = 0;
  int trackForeground = 0;
  int trackBackground = 0;
};

// The five settings of the parameter file, as texts.
struct ParameterSet {
  Text TabParam;
  Text PrinterTypeParam;
  Text ReadyFlagParam;
  Text PortParam;
  Text MonitorParam;

  // Entries 1 to 5 in file order.
  Text& Entry(int number);
};

struct PrinterCodes {
  Text ScriptOff;
  Text CondensedOff;
  Text EmphasizedOn;
  Text DoubleStrikeOn;
  Text EmphasizedOff;
  Text CondensedOn;
  Text SuperscriptOn;
  Text TypeInit1;
  Text TypeInit2;
  int LineSpaceHead = 0;
  int LineSpaceTitle = 0;
  int LineSpaceNames = 0;
};

struct ProgramState {
  static constexpr int kNameTableSize = 120;

  // Start-up constants.
  std::array<int, 6> ParamFieldPos{};         // indexed 1 to 5
  std::array<int, 6> ParamFieldLastOffset{};  // indexed 1 to 5
  Text ParamFileName;
  int ListingStartRow = 0;
  int ListingColumnStep = 0;
  BoxChars Box;

  // Program-wide variables.
  ParameterSet Parameters;
  bool ParamsNotLoaded = false;
  Text FileDrivePrefix;
  int HorizontalTab = 0;
  int ReadyFlagValue = 0;
  Text LabelName;
  bool IncludeDate = false;
  std::array<Text, kNameTableSize + 1> NameTable;  // entries 1 to 120
  int NameCount = 0;
  int ListingRow = 0;
  int ListingColumn = 0;
  Text CreditsMode;
  ColorScheme Colors;
  Text LastKey;
  int LastKeyCode = 0;
  int LastScanCode = 0;
  WaitingMarker Marker;
  PrinterCodes Codes;
  int PrinterStatus = 0;

  // The program's own drive routine. Its code is loaded and its entry taken, but this host
  // never runs machine code: DiskRoutine does the routine's work from the request word.
  int DiskRequest = 0;
  int DiskResult = 0;
  int DiskRoutineEntry = 0;
  int DiskRoutineLoaded = 0;
  std::array<int, 41> DiskRoutineCode{};
};

// Control flow between dialogues. A dialogue ends by returning, or by throwing one of these.
struct RestartCycle {};        // abandon every dialogue of the pass and begin a new pass
struct ShowMainMenuAfresh {};  // abandon the dialogue and run the main menu from its start

// What every dialogue works with: the platform, the program-wide state, and the dialogues
// above that control lets the lower layers reach.
struct Program {
  explicit Program(Platform& p) : platform(p) {}

  void Install(std::unique_ptr<DialoguesAbove> dialogues) { above_ = std::move(dialogues); }
  DialoguesAbove& Above() {
    if (!above_) throw std::logic_error("no dialogues above are installed");
    return *above_;
  }

  Platform& platform;
  ProgramState state;

 private:
  std::unique_ptr<DialoguesAbove> above_;
};

}  // namespace kestovar
