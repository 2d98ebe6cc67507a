/*
 * Drives mtools and fsck.fat through the shell to build, read and check a FAT image, and edits the
 * image file directly where a test needs damage. The mtools commands pass through Mtool and
 * RunTool, which turns a failing tool into an exception carrying its output. Clean uses ToolStatus
 * instead, because there a failing status is an answer.
 */
#include "support/diskette_image.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kestovar::testing {

std::string RunTool(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  if (::pclose(pipe) != 0) throw std::runtime_error(command + " failed:\n" + output);
  return output;
}

int ToolStatus(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  // A shell ended by a signal has no exit status; -1 cannot be mistaken for one, as those run from
  // 0 to 255.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // A single quote cannot be escaped within single quotes, so the word is closed, an escaped quote
  // added and the word reopened: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

DisketteImage::DisketteImage(const std::string& format) : path_(folder_ / "disk.img") {
  if (!format.empty()) RunTool("mformat -C " + format + " -i " + Image() + " ::");
}

std::string DisketteImage::Mtool(const std::string& tool, const std::string& arguments) const {
  return RunTool("MTOOLS_SKIP_CHECK=1 " + tool + " -i " + Image() + " " + arguments);
}

void DisketteImage::Add(const std::string& name, const std::string& content) const {
  // The content goes through a host file that each call rewrites; -o lets mcopy replace a file of
  // the same name without asking.
  folder_.Write("content", content);
  Mtool("mcopy", "-o " + Quote((folder_ / "content").string()) + " " + Quote("::" + name));
}

std::string DisketteImage::Type(const std::string& name) const {
  return Mtool("mtype", Quote("::" + name));
}

std::uint64_t DisketteImage::BytesFree() const {
  const std::string listing = Mtool("mdir", "::");
  const std::size_t end = listing.find("bytes free");
  std::string digits;
  // Collects the digits from the start of the line up to the words, so blanks that group the
  // number do not matter: "1 457 664" gives 1457664.
  for (std::size_t i = listing.rfind('\n', end) + 1; i < end; ++i) {
    if (listing[i] >= '0' && listing[i] <= '9') digits += listing[i];
  }
  return std::stoull(digits);
}

std::string DisketteImage::Bytes() const { return folder_.Read("disk.img"); }

void DisketteImage::SetFat12Entry(std::size_t cluster, unsigned value) const {
  constexpr std::size_t kFatAt = 512;
  const std::string bytes = Bytes();
  // An entry takes a byte and a half. Cluster 2 starts at 512 + 3 = 515 and fills the low 12 bits
  // of the little-endian pair; cluster 3 starts at 516 and fills the high 12. The mask keeps the
  // four bits of the neighbouring entry, and value must fit in 12 bits.
  const std::size_t at = kFatAt + cluster * 3 / 2;
  unsigned pair =
      static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | (value << 4);
  Patch(at, std::string{static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)});
}

void DisketteImage::Patch(std::size_t offset, const std::string& bytes) const {
  // Opening for both reading and writing keeps the existing bytes; for writing alone the file
  // would be emptied first.
  std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(static_cast<std::streamoff>(offset));
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DisketteImage::Truncate(std::uintmax_t size) const {
  std::filesystem::resize_file(path_, size);
}

bool DisketteImage::Clean() const { return ToolStatus("fsck.fat -n " + Image()) == 0; }

}  // namespace kestovar::testing
