#pragma once

#include <array>
#include <string_view>

namespace kestovar::archive {

// The extensions, lower case with their dot, of the files that keep diskettes: what the
// commands offer as images and never take for an output. The files themselves are known by
// their bytes, whatever their names.
inline constexpr std::array<std::string_view, 8> kImageExtensions = {
    ".img", ".ima", ".vfd", ".dsk", ".flp", ".imd", ".td0", ".cqm"};

// Those of the archives and compressed files that may hold them.
inline constexpr std::array<std::string_view, 9> kArchiveExtensions = {
    ".zip", ".7z", ".tar", ".tgz", ".gz", ".xz", ".txz", ".bz2", ".tbz2"};

}  // namespace kestovar::archive
