#pragma once

#include "platform/platform.h"
#include "platform/text.h"

namespace kestovar {

// Today's date as the labels and the label options show it, 10 characters: "May 18,`87".
Text DateText(Platform& platform);

}  // namespace kestovar
