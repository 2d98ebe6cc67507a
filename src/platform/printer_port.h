#pragma once

#include <optional>

#include "platform/text.h"

namespace kestovar {

// The port number 1 to 3 of a printer name: "LPT1" to "LPT3" in any case, with an optional
// colon, as DOS takes them; nullopt for any other text, which would be a file name.
std::optional<int> PrinterPortNumber(const Text& name);

}  // namespace kestovar
