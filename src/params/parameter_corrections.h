#pragma once

#include "params/parameters.h"

namespace kestovar {

// Brings the tab, the printer type and the port, as read from the editor's fields, into
// range; the port arrives as its digit alone. The ready flag and the monitor stay as read.
void CorrectParameters(ParameterSet& parameters);

}  // namespace kestovar
