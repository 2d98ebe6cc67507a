#pragma once

#include "platform/text.h"

namespace kestovar {

// "F01.HLP" to "F09.HLP", then "F10.HLP": screen 1 to 10, without the drive prefix.
Text HelpFileName(int screen);

}  // namespace kestovar
