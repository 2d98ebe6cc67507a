/*
 * Builds one folder holding a target of each kind and checks which of them may be written. The
 * path, the run's inputs and the way of writing go into CheckTarget, and an empty refusal line
 * means the target may be used. Each test makes its own Targets, so no test sees files another has
 * touched. The last test asks CheckDescriptor the same question about files that are already open.
 */
#include "files/target_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/archived_diskette.h"
#include "support/diskette_image.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using testing::DisketteImage;
using testing::TempFolder;

// The files of every kind a target can be, in one folder.
class Targets {
 public:
  Targets() {
    folder_.Write("plain.csv", "image,labels\r\n");
    fs::copy_file(image_.Path(), folder_ / "volume.csv");
    folder_.Write("member.img", image_.Bytes());
    // Named as no archive is: the bytes alone tell.
    testing::Pack(folder_.Path(), {"member.img"}, folder_ / "archive.zip");
    // The new extension must not change the verdict: archive.json is still expected to be refused
    // as an archive.
    fs::rename(folder_ / "archive.zip", folder_ / "archive.json");
    testing::Pack(folder_.Path(), {"member.img"}, folder_ / "squeezed.gz");
    fs::rename(folder_ / "squeezed.gz", folder_ / "squeezed.bin");
    testing::Transcribe(image_.Path(), "imd", folder_ / "kept.png");
    folder_.Write("list.txt", "a.img\n");
    folder_.Write("readonly.pdf", "%PDF-1.5\n");
    // No write bit is left for anyone. The expected refusal is the same when the tests run as
    // root, whom these bits would not stop from opening the file.
    fs::permissions(folder_ / "readonly.pdf", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directory(folder_ / "folder.pdf");
    ::mkfifo((folder_ / "fifo.prn").c_str(), 0600);
    // Making device nodes takes privilege. Without it the two names stay absent, and the table
    // test passes over their rows.
    if (::geteuid() == 0) {
      ::mknod((folder_ / "null.pdf").c_str(), S_IFCHR | 0666, ::makedev(1, 3));
      ::mknod((folder_ / "drive.prn").c_str(), S_IFBLK | 0666, ::makedev(7, 0));
    }
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder_ / "socket.csv").string();
    // At most one byte less than the array is copied, so the zeroed address keeps its terminating
    // null.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    // Binding is what creates the socket's file in the folder; the file stays there after the
    // descriptor is closed.
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("no socket can be made in the test's folder");
    }
    ::close(listening);
    // A relative link target is resolved from the link's own folder, so the chain runs
    // link-to-link.csv, link.csv, volume.csv.
    fs::create_symlink("volume.csv", folder_ / "link.csv");
    fs::create_symlink("link.csv", folder_ / "link-to-link.csv");
    // Only list.txt is an input of the run. It is an ordinary text file like plain.csv, so this
    // registration alone gets it refused.
    inputs_.Add(folder_ / "list.txt");
  }

  fs::path operator/(const std::string& name) const { return folder_ / name; }
  const RunInputs& Inputs() const { return inputs_; }

 private:
  DisketteImage image_;
  TempFolder folder_;
  RunInputs inputs_;
};

struct Case {
  std::string name;
  std::string replacing;  // what the refusal says it is; "" when it may be replaced
  std::string streaming;  // the same for a printer's stream
};

TEST(TargetCheck, WhatATargetIsDecidesWhetherItIsWritten) {
  const Targets targets;
  const Case cases[] = {
      {"new.pdf", "", ""},
      {"plain.csv", "", ""},
      {"volume.csv", "a diskette image", "a diskette image"},
      {"link.csv", "a link to a diskette image", "a link to a diskette image"},
      {"link-to-link.csv", "a link to a diskette image", "a link to a diskette image"},
      {"archive.json", "an archive", "an archive"},
      {"squeezed.bin", "a compressed file", "a compressed file"},
      {"kept.png", "a diskette image", "a diskette image"},
      {"list.txt", "a file this run reads", "a file this run reads"},
      {"readonly.pdf", "a read-only file", "a read-only file"},
      {"folder.pdf", "a folder", "a folder"},
      {"fifo.prn", "a FIFO", ""},
      {"socket.csv", "a socket", "a socket"},
      {"null.pdf", "a device", ""},
      {"drive.prn", "a drive", "a drive"},
  };
  for (const Case& c : cases) {
    // symlink_status looks at the link itself and does not follow it. new.pdf is absent on purpose
    // and must still be checked, as a target yet to be created.
    if (!fs::exists(fs::symlink_status(targets / c.name)) && c.name != "new.pdf") continue;
    // The two ways differ for fifo.prn and null.pdf: a stream may go into them, but a file may not
    // take their place.
    for (const Writing writing : {Writing::kReplacing, Writing::kStreaming}) {
      const std::string& expected = writing == Writing::kReplacing ? c.replacing : c.streaming;
      const Target target = CheckTarget(targets / c.name, targets.Inputs(), writing);
      SCOPED_TRACE(c.name);
      if (expected.empty()) {
        EXPECT_EQ(target.refusal.line, "");
        continue;
      }
      const std::string verb = writing == Writing::kReplacing ? "replaced" : "written";
      // Only the two ends of the line are compared, because a link's refusal has the path it leads
      // to in parentheses between them.
      EXPECT_TRUE(target.refusal.line.starts_with((targets / c.name).string() + ": " + expected))
          << target.refusal.line;
      EXPECT_TRUE(target.refusal.line.ends_with(", never " + verb)) << target.refusal.line;
      EXPECT_NE(target.refusal.error, 0);
    }
  }
}

TEST(TargetCheck, ALinkIsNamedWithTheFileItLeadsTo) {
  const Targets targets;
  const Target target =
      CheckTarget(targets / "link-to-link.csv", targets.Inputs(), Writing::kReplacing);
  // The target's file is the end of the chain, not the next link, while the refusal line opens
  // with the name that was asked for.
  EXPECT_EQ(target.file, targets / "volume.csv");
  EXPECT_EQ(target.refusal.line, (targets / "link-to-link.csv").string() +
                                     ": a link to a diskette image (" +
                                     (targets / "volume.csv").string() + "), never replaced");
}

TEST(TargetCheck, ADescriptorIsCheckedForWhatItsFileHolds) {
  const Targets targets;
  // Opened without O_TRUNC, so the contents are still there to be judged. The descriptor is
  // write-only, so the bytes cannot be read through it.
  const int image = ::open((targets / "volume.csv").c_str(), O_WRONLY | O_APPEND);
  const int list = ::open((targets / "list.txt").c_str(), O_WRONLY | O_APPEND);
  const int plain = ::open((targets / "plain.csv").c_str(), O_WRONLY | O_APPEND);
  // The first argument is only the name the line shows; the descriptor passed beside it decides
  // the verdict.
  EXPECT_EQ(CheckDescriptor("/dev/fd/9", image, targets.Inputs()).line,
            "/dev/fd/9: a diskette image, never written");
  EXPECT_EQ(CheckDescriptor("-", list, targets.Inputs()).line,
            "-: a file this run reads, never written");
  EXPECT_EQ(CheckDescriptor("-", plain, targets.Inputs()).line, "");
  for (const int fd : {image, list, plain}) ::close(fd);
}

}  // namespace
}  // namespace kestovar
