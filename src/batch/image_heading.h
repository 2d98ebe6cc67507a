#pragma once

#include <filesystem>

#include "platform/text.h"

namespace kestovar {

// The heading --name-from file gives: the file name without its extension; a folder's own
// name, even when it is named "." or "..".
Text FileNameHeading(const std::filesystem::path& path);

// The heading --name-from volume gives: the volume label as it stands, but every control code
// as '?', cut or padded to the field's width.
Text VolumeLabelHeading(Text label);

}  // namespace kestovar
