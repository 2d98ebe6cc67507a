#pragma once

#include "ui/program.h"

namespace kestovar {

// The credits with the waiting marker on their frame. With CreditsMode "END" (on the way out)
// it returns as soon as the marker stands; otherwise it waits for any key.
void CreditsScreen(Program& program, const Text& creditsMode);

}  // namespace kestovar
