#pragma once

#include "params/parameters.h"

namespace kestovar {

// Brings the tab, the printer type and the port, as read from the editor's fields, into
// range; the port arrives as its digit alone. The ready flag and the monitor stay as read,
// unless the parameter file could not give them back as they are: every value is left in a
// form that a save writes and the next load reads unchanged.
void CorrectParameters(ParameterSet& parameters);

// The same corrections for values read from the parameter file, where the port is a whole
// name: one that names no printer becomes LPT1, so that it is never opened as a file.
void CorrectLoadedParameters(ParameterSet& parameters);

}  // namespace kestovar
