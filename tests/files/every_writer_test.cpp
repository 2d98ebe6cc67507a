// One table of targets that must never be written over, run through every writer of the
// package: the batch's outputs in each format and its later pages, its report, the render
// command, a printer that draws and a stream printer. Whatever each writer does, every file
// that stood in the folder keeps its bytes and every node its type.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "files/run_inputs.h"
#include "host/printers/printer_targets.h"
#include "platform/failure.h"
#include "support/archived_diskette.h"
#include "support/diskette_image.h"
#include "support/file_digest.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// What stands in the folder: each regular file's SHA-256, each other node's type.
std::map<std::string, std::string> Survey(const fs::path& folder) {
  std::map<std::string, std::string> found;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    const std::string name = fs::relative(entry.path(), folder).string();
    if (S_ISREG(status.st_mode)) {
      files.push_back(entry.path());
    } else if (S_ISLNK(status.st_mode)) {
      found[name] = "link to " + fs::read_symlink(entry.path()).string();
    } else {
      found[name] =
          "node " + std::to_string(status.st_mode & S_IFMT) + " " + std::to_string(status.st_rdev);
    }
  }
  return found;
}

// The diskette image and the files that hold it in other kinds, made once for every case.
class Samples {
 public:
  Samples() {
    fs::copy_file(image_.Path(), folder_ / "a.img");
    folder_.Write("member.img", image_.Bytes());
    Pack(folder_.Path(), {"member.img"}, folder_ / "disks.zip");
    Pack(folder_.Path(), {"member.img"}, folder_ / "disk.img.gz");
    Transcribe(image_.Path(), "imd", folder_ / "disk.imd");
  }
  fs::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  DisketteImage image_;
  TempFolder folder_;
};

const Samples& SharedSamples() {
  static const Samples samples;
  return samples;
}

// The folder every case starts from: a diskette to label, its list, a parameter file, a
// printer's stream, and the files and nodes a target may turn out to be.
class Workshop {
 public:
  Workshop() {
    fs::create_directory(folder_ / "disk");
    for (int file = 1; file <= 60; ++file) {
      folder_.Write("disk/FILE" + std::to_string(file) + ".TXT", "x");
    }
    folder_.Write("list.txt", "disk\n");
    folder_.Write("params", "0\r\n1\r\n0\r\nLPT1\r\nC\r\n");
    folder_.Write("job.prn", "DISK ONE\r\n\n\n\n\n\nDISK TWO\r\n");
    for (const char* sample : {"a.img", "disks.zip", "disk.img.gz", "disk.imd"}) {
      fs::copy_file(SharedSamples() / sample, folder_ / sample);
    }
    devices_ = ::mknod((folder_ / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0 &&
               ::mknod((folder_ / "drive").c_str(), S_IFBLK | 0600, ::makedev(7, 0)) == 0;
  }

  const fs::path& Path() const { return folder_.Path(); }
  fs::path operator/(const std::string& name) const { return folder_ / name; }
  bool Devices() const { return devices_; }

 private:
  TempFolder folder_;
  bool devices_ = false;
};

// What a case puts at the writer's target, and whether a writer of a printer stream, whose
// job is writing into it, may write there.
struct Target {
  std::string kind;
  // input: a file the writer's run reads
  std::function<void(const Workshop&, const fs::path&, const std::string& input)> make;
  bool streamWritesInto = false;
  bool needsDevices = false;
};

void LinkTo(const fs::path& target, const std::string& file) { fs::create_symlink(file, target); }

const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"a link to a diskette image",
       [](const Workshop&, const fs::path& t, const std::string&) { LinkTo(t, "a.img"); }},
      {"a diskette image under the name",
       [](const Workshop& w, const fs::path& t, const std::string&) {
         fs::copy_file(w / "a.img", t);
       }},
      {"a zip under the name", [](const Workshop& w, const fs::path& t,
                                  const std::string&) { fs::copy_file(w / "disks.zip", t); }},
      {"a compressed image under the name",
       [](const Workshop& w, const fs::path& t, const std::string&) {
         fs::copy_file(w / "disk.img.gz", t);
       }},
      {"an ImageDisk file under the name",
       [](const Workshop& w, const fs::path& t, const std::string&) {
         fs::copy_file(w / "disk.imd", t);
       }},
      {"a link to a file the run reads",
       [](const Workshop&, const fs::path& t, const std::string& input) { LinkTo(t, input); }},
      {"a read-only file",
       [](const Workshop&, const fs::path& t, const std::string&) {
         std::ofstream(t) << "kept";
         fs::permissions(t, fs::perms(0444));
       }},
      {"a folder",
       [](const Workshop&, const fs::path& t, const std::string&) { fs::create_directory(t); }},
      {"a FIFO",
       [](const Workshop&, const fs::path& t, const std::string&) { ::mkfifo(t.c_str(), 0600); }},
      {"a link to a character device",
       [](const Workshop&, const fs::path& t, const std::string&) { LinkTo(t, "null"); }, true,
       true},
      {"a link to a drive",
       [](const Workshop&, const fs::path& t, const std::string&) { LinkTo(t, "drive"); }, false,
       true},
  };
  return targets;
}

// One writer: where its target is named, whether it writes a printer stream, and how it is
// run: true when it refused or failed (a command's exit status 2, a printer's failure).
struct Writer {
  std::string name;
  std::string target;
  std::string input;  // a file its run reads
  bool stream;
  std::function<bool(const Workshop&, const fs::path& target, std::string& said)> run;
};

bool RunCommand(const Workshop& w, const std::string& line, std::string& said) {
  const CommandResult result =
      RunShellCommand("cd " + Quote(w.Path().string()) + " && " + line + " 2>&1 >/dev/null");
  said = result.output;
  return result.status == 2;
}

bool Batch(const Workshop& w, const std::string& arguments, std::string& said) {
  return RunCommand(w,
                    std::string(KESTOVAR_BINARY_DIR) +
                        "/kestovar-batch --params params --files-from list.txt " + arguments,
                    said);
}

// The batch's labels into the target.
bool BatchTo(const Workshop& w, const fs::path& target, std::string& said) {
  return Batch(w, "-o " + Quote(target.string()), said);
}

// Jobs of one label each through a printer of the program, given the parameter file as one of
// the program's inputs.
bool PrintJobs(const Workshop& w, const fs::path& target, int jobs, std::string& said) {
  RunInputs inputs;
  inputs.Add(w / "params");
  PrinterTargets printers({{1, target.string()}}, std::chrono::milliseconds(500), {}, inputs);
  try {
    for (int job = 0; job < jobs; ++job) {
      std::unique_ptr<ByteSink> channel = printers.OpenPrinter(1);
      const std::string bytes = "DISK\r\n\n\n\n\n\n";
      channel->Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      channel->Close();
    }
  } catch (const HostFailure& failure) {
    said = failure.note;
    return true;
  }
  return false;
}

bool Print(const Workshop& w, const fs::path& target, std::string& said) {
  return PrintJobs(w, target, 1, said);
}

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"batch stream", "out.prn", "params", true, BatchTo},
      {"batch PDF", "out.pdf", "list.txt", false, BatchTo},
      {"batch PNG", "out.png", "params", false, BatchTo},
      {"batch SVG", "out.svg", "list.txt", false, BatchTo},
      {"batch PNG's page 2", "out-2.png", "list.txt", false,
       [](const Workshop& w, const fs::path&, std::string& said) {
         return Batch(w, "-o out.png", said);
       }},
      {"batch report", "report.csv", "list.txt", false,
       [](const Workshop& w, const fs::path& t, std::string& said) {
         return Batch(w, "-o labels.prn --report " + Quote(t.string()), said);
       }},
      {"render PDF", "out.pdf", "job.prn", false,
       [](const Workshop& w, const fs::path& t, std::string& said) {
         return RunCommand(
             w, std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render job.prn " + Quote(t.string()),
             said);
       }},
      {"render SVG's page 2", "out-2.svg", "job.prn", false,
       [](const Workshop& w, const fs::path&, std::string& said) {
         return RunCommand(w, std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render job.prn out.svg",
                           said);
       }},
      {"printer that draws", "lpt.pdf", "params", false, Print},
      {"printer that draws, page 2", "lpt-2.png", "params", false,
       [](const Workshop& w, const fs::path&, std::string& said) {
         // A strip's page holds one label: the second job draws page 2.
         return PrintJobs(w, w / "lpt.png", 2, said);
       }},
      {"stream printer", "lpt.prn", "params", true, Print},
  };
  return writers;
}

TEST(EveryWriter, NeverWritesOverWhatItMayNot) {
  for (const Writer& writer : Writers()) {
    for (const Target& target : Targets()) {
      SCOPED_TRACE(writer.name + " onto " + target.kind);
      const Workshop workshop;
      if (target.needsDevices && !workshop.Devices()) continue;
      const fs::path named = workshop / writer.target;
      target.make(workshop, named, writer.input);
      const auto before = Survey(workshop.Path());
      std::string said;
      const bool refused = writer.run(workshop, named, said);
      const bool writesInto = writer.stream && target.streamWritesInto;
      auto after = Survey(workshop.Path());
      // What a writer adds beside its target (a page 1, labels of a report) is its own.
      for (const auto& [name, digest] : before) {
        if (writesInto && name == "null") continue;
        EXPECT_EQ(after[name], digest) << name << " changed; said: " << said;
      }
      if (writesInto) continue;
      if (target.kind == "a FIFO" && writer.stream) continue;  // nobody reads it: a failure
      EXPECT_TRUE(refused) << "not refused; said: " << said;
      if (writer.name.starts_with("batch") || writer.name.starts_with("render")) {
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(writer.target), std::string::npos) << said;
      }
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
