/*
 * Runs the usual disk and archive tools for the tests and turns the listings of two of them into
 * names. Each function builds one shell command line, puts the paths through Quote and hands it to
 * RunTool; the listings are then read line by line. No state is kept between calls.
 */
#include "support/archived_diskette.h"

#include <sstream>
#include <stdexcept>

namespace kestovar::testing {
namespace {

// Text of spaces alone gives npos, and npos + 1 is 0, so the whole string is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

std::vector<std::string> MdirNames(const std::filesystem::path& image) {
  std::istringstream listing(
      RunTool("MTOOLS_SKIP_CHECK=1 mdir -a -i " + Quote(image.string()) + " ::"));
  std::vector<std::string> names;
  bool inDirectory = false;
  for (std::string line; std::getline(listing, line);) {
    // Nothing counts before this heading. After it "README   TXT" gives README.TXT; the length
    // check keeps both substr calls in range, and lines that begin with a space are passed over.
    if (line.starts_with("Directory for")) {
      inDirectory = true;
    } else if (inDirectory && line.size() >= 12 && line[0] != ' ' && line[8] == ' ') {
      // "NAME     EXT  ..." : the short name in the first twelve columns.
      const std::string name = Trimmed(line.substr(0, 8));
      const std::string extension = Trimmed(line.substr(9, 3));
      names.push_back(Upper(extension.empty() ? name : name + "." + extension));
    }
  }
  return names;
}

std::vector<std::string> ArchiveOrder(const std::filesystem::path& archive) {
  // -slt prints a "Path = " line for an entry; -ba leaves out the heading, which would name the
  // archive itself.
  std::istringstream listing(RunTool("7z l -ba -slt " + Quote(archive.string())));
  std::vector<std::string> names;
  for (std::string line; std::getline(listing, line);) {
    if (line.starts_with("Path = ")) names.push_back(line.substr(7));
  }
  return names;
}

void Transcribe(const std::filesystem::path& raw, const std::string& type,
                const std::filesystem::path& out, const std::string& format) {
  RunTool("dsktrans -itype raw -otype " + type + (format.empty() ? "" : " -format " + format) +
          " " + Quote(raw.string()) + " " + Quote(out.string()) + " >/dev/null");
}

void Pack(const std::filesystem::path& folder, const std::vector<std::string>& names,
          const std::filesystem::path& out) {
  std::string files;
  for (const std::string& name : names) files += " " + Quote(name);
  const std::string target = Quote(out.string());
  // The extension in either case chooses the packer.
  const std::string name = Lower(out.filename().string());
  // The names are relative to folder, hence the cd. A relative out would then be taken from folder
  // too.
  std::string command = "cd " + Quote(folder.string()) + " && ";
  if (name.ends_with(".zip")) {
    command += "zip -q " + target + files;
  } else if (name.ends_with(".7z")) {
    command += "7z a -bd -bso0 " + target + files;
  } else if (name.ends_with(".tar")) {
    command += "tar -cf " + target + files;
  } else if (name.ends_with(".tar.gz")) {
    command += "tar -czf " + target + files;
  } else if (name.ends_with(".tar.xz")) {
    // Tested after .tar.gz, which ends in .gz as well. A .gz with several names falls through to
    // the exception.
    command += "tar -cJf " + target + files;
  } else if (name.ends_with(".gz") && names.size() == 1) {
    command += "gzip -c" + files + " >" + target;
  } else {
    throw std::invalid_argument("no packer for " + name);
  }
  RunTool(command);
}

}  // namespace kestovar::testing
