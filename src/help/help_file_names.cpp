/*
 * Screens below ten get a padding zero: 7 gives F07.HLP, 10 gives F10.HLP.
 */
#include "help/help_file_names.h"

#include <string>

namespace kestovar {

Text HelpFileName(int screen) {
  return (screen < 10 ? "F0" : "F") + std::to_string(screen) + ".HLP";
}

}  // namespace kestovar
