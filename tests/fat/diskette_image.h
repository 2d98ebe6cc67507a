#pragma once

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestovar::testing {

// Runs a shell command line and gives back its standard output; throws when it fails.
inline std::string RunTool(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, n);
  const int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error(command + " failed:\n" + output);
  return output;
}

// The exit status of a command line, its output dropped.
inline int ToolStatus(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

inline void WriteWholeFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream(file, std::ios::binary) << content;
}

inline std::string ReadWholeFileOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A diskette image in a temporary folder of its own, made and changed by mtools and
// dosfstools as a user would make one.
class DisketteImage {
 public:
  // format: the mformat options of the format, e.g. "-f 1440"; empty leaves the file out.
  explicit DisketteImage(const std::string& format = "-f 1440") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestovar-image-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    path_ = folder_ / "disk.img";
    if (!format.empty()) RunTool("mformat -C " + format + " -i " + Image() + " ::");
  }
  ~DisketteImage() {
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
  }
  DisketteImage(const DisketteImage&) = delete;
  DisketteImage& operator=(const DisketteImage&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  const std::filesystem::path& Folder() const { return folder_; }
  std::string Image() const { return Quote(path_.string()); }

  // mtools with the image: Mtool("mattrib", "+h ::SECRET.TXT").
  std::string Mtool(const std::string& tool, const std::string& arguments) const {
    return RunTool("MTOOLS_SKIP_CHECK=1 " + tool + " -i " + Image() + " " + arguments);
  }
  void Add(const std::string& name, const std::string& content) const {
    WriteWholeFile(folder_ / "content", content);
    Mtool("mcopy", "-o " + Quote((folder_ / "content").string()) + " " + Quote("::" + name));
  }
  std::string Type(const std::string& name) const { return Mtool("mtype", Quote("::" + name)); }

  std::string Bytes() const { return ReadWholeFileOf(path_); }
  void Patch(std::size_t offset, const std::string& bytes) const {
    std::fstream file(path_, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void Truncate(std::uintmax_t size) const { std::filesystem::resize_file(path_, size); }
  // fsck.fat's verdict, changing nothing: true when the volume is clean.
  bool Clean() const { return ToolStatus("fsck.fat -n " + Image()) == 0; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

}  // namespace kestovar::testing
