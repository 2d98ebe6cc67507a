#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/diskette_image.h"

namespace kestovar::testing {

// The root directory's files as `mdir -a` lists them, "NAME.EXT" in upper case, in its order.
std::vector<std::string> MdirNames(const std::filesystem::path& image);

// The regular files of an archive in the archive's own order, as 7-Zip lists them.
std::vector<std::string> ArchiveOrder(const std::filesystem::path& archive);

// A raw image written by libdsk's dsktrans as another kind: "imd", "tele" or "copyqm". format:
// one of dsktrans's format names for an image it cannot take the geometry of ("ibm160").
void Transcribe(const std::filesystem::path& raw, const std::string& type,
                const std::filesystem::path& out, const std::string& format = "");

// A TeleDisk file in its advanced compression, which libdsk reads but does not write: the
// same file with its data packed as TeleDisk packs it.
void PackTeleDisk(const std::filesystem::path& plain, const std::filesystem::path& out);

// The files, by their names in folder, packed by the usual tools into out, whose extension
// chooses the tool: .zip, .7z, .tar, .tar.gz, .tar.xz, .gz (one file only).
void Pack(const std::filesystem::path& folder, const std::vector<std::string>& names,
          const std::filesystem::path& out);

}  // namespace kestovar::testing
