// The decoding process as a hostile file may leave it: confined before it reads, ended by any
// call beyond its work, holding nothing of the program's, leaving no working file behind; and
// a result it sends back believed only when its numbers add up.
#include "archive/decoding_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "archive/decoding_protocol.h"
#include "archive/disk_image_file.h"
#include "fat/fat_error.h"
#include "support/archived_diskette.h"

namespace kestovar::archive {
namespace {

namespace fs = std::filesystem;
using namespace decoding;
using ::kestovar::testing::DisketteImage;
using ::kestovar::testing::PackTeleDisk;
using ::kestovar::testing::TempFolder;
using ::kestovar::testing::Transcribe;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The caller closes the descriptor. Its offset is left behind the bytes written, and duplicates
// handed to child processes share that offset. Close-on-exec applies to this descriptor only, not
// to the copies made from it.
int MemoryFileOf(const std::string& bytes) {
  const int fd = ::memfd_create("trial input", MFD_CLOEXEC);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  return fd;
}

// A process started as the program starts its decoder, with the input at kInputFd, a result
// file and the pipe end, and with a descriptor of the test's left open for it to inherit.
class Started {
 public:
  // Forks and runs the program with its three descriptors in place. The stray descriptor is opened
  // without close-on-exec, so it survives into the program. The parent closes both pipe ends and
  // keeps only the process id, the stray and the result file.
  Started(const std::string& program, const std::vector<std::string>& arguments, int input)
      : stray_(::open("/proc/self/exe", O_RDONLY)), result_(::memfd_create("result", 0)) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    pid_ = ::fork();
    // Only the child enters here. Neither F_DUPFD nor dup2 passes on close-on-exec, so the copies
    // at 10 and above stay open across execv along with the three wanted ones. Exit code 127 marks
    // a program that could not be run.
    if (pid_ == 0) {
      // Moved above the three first, so that none is put over another.
      const int moved[] = {::fcntl(input, F_DUPFD, 10), ::fcntl(result_, F_DUPFD, 10),
                           ::fcntl(ends[1], F_DUPFD, 10)};
      ::dup2(moved[0], kInputFd);
      ::dup2(moved[1], kResultFd);
      ::dup2(moved[2], kRunningFd);
      std::vector<char*> argv{const_cast<char*>(program.c_str())};
      for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
      // execv finds the end of the arguments by this null pointer.
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(ends[0]);
    ::close(ends[1]);
  }
  // A process not yet waited for is killed and reaped, so a test that stops early leaves none
  // running.
  ~Started() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
    ::close(stray_);
    ::close(result_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  pid_t Pid() const { return pid_; }
  int Stray() const { return stray_; }
  // The wait status.
  int Wait() {
    // Retries when a signal interrupts the wait. Clearing the id afterwards keeps the destructor
    // from killing or waiting for a process that has already been reaped; Pid() gives -1 from then
    // on.
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int stray_;
  int result_;
};

// Turns a wait status into text to compare: exit code 1 gives "exit 1", and death by SIGSYS gives
// "killed by SYS", since sigabbrev_np leaves out the SIG prefix.
std::string Ending(int status) {
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("killed by ") + sigabbrev_np(WTERMSIG(status));
  return "?";
}

// Runs the trial program once for each case, with the case's name as its only argument, and
// compares how the process ended. A fresh process is needed each time because most of the
// forbidden calls kill it.
TEST(DecoderConfinement, ItsOwnWorkIsAllowedAndEveryOtherCallEndsIt) {
  struct Case {
    std::string what;
    std::string ending;
  };
  // SYS is the signal a seccomp filter kills with, XFSZ the one for growing a file past the
  // process's size limit. Looking at a path ends differently from the other refused calls: the
  // trial goes on and exits with 1.
  const Case cases[] = {
      {"nothing", "exit 0"},
      {"read input", "exit 0"},
      {"write result", "exit 0"},
      {"memory file", "exit 0"},
      {"open a path", "killed by SYS"},
      {"look at a path", "exit 1"},
      {"write a file", "killed by SYS"},
      {"connect a socket", "killed by SYS"},
      {"run a program", "killed by SYS"},
      {"start a process", "killed by SYS"},
      {"executable memory", "killed by SYS"},
      {"a huge result", "killed by XFSZ"},
  };
  const int input = MemoryFileOf("IMD 1.18");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Started trial(KESTOVAR_CONFINEMENT_TRIAL, {c.what}, input);
    EXPECT_EQ(Ending(trial.Wait()), c.ending);
  }
  // Checked after all cases, so a file made by any of them would show.
  EXPECT_FALSE(fs::exists("/tmp/kestovar-trial"));
  ::close(input);
}

// The fields of /proc's status of the process that begin with the name.
std::string StatusLine(pid_t pid, const std::string& name) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon is part of the match, so that "Seccomp" does not pick up the line
    // "Seccomp_filters".
    if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
  }
  return "";
}

// Holds a real decoder still at its first read and inspects it from outside through /proc: its
// seccomp mode, then every descriptor it has open. Afterwards it is given bytes that are no image
// and has to exit by itself, not by a signal.
TEST(DecoderConfinement, TheDecoderReadsUnderTheFilterHoldingOnlyItsOwnDescriptors) {
  int input[2];
  ASSERT_EQ(::pipe(input), 0);
  Started decoder(DecodingProgram(), {}, input[0]);
  ::close(input[0]);
  // A pipe that stays empty holds the decoder in its first read of the input.
  std::string seccomp;
  std::string state;
  // Waits at most 500 x 10 ms, about 5 seconds. Mode 2 means that a seccomp filter is installed,
  // and state S that the process sleeps. Both are awaited together, since a process could also
  // sleep before the filter is in place.
  for (int tries = 0; tries < 500; ++tries) {
    seccomp = StatusLine(decoder.Pid(), "Seccomp");
    state = StatusLine(decoder.Pid(), "State");
    if (seccomp.find('2') != std::string::npos && state.find('S') != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(seccomp.find('2'), std::string::npos) << seccomp;
  // The link names the file behind the stray descriptor, so a copy is recognised in the decoder
  // whatever number it has there.
  const fs::path stray = fs::read_symlink("/proc/self/fd/" + std::to_string(decoder.Stray()));
  std::set<int> held;
  for (const fs::directory_entry& fd :
       fs::directory_iterator("/proc/" + std::to_string(decoder.Pid()) + "/fd")) {
    EXPECT_NE(fs::read_symlink(fd.path()), stray) << fd.path();
    held.insert(std::stoi(fd.path().filename().string()));
  }
  // The set is sorted, so its last element is the highest descriptor. Started leaves copies at 10
  // and above open across the exec; a highest number below 8 shows that the decoder has closed
  // them.
  EXPECT_LT(*held.rbegin(), 8) << "a descriptor beyond its own and libdsk's";
  // Eleven characters and the closing 0x1a make 12 bytes. Closing the write end next gives the
  // decoder its end of input, without which it would go on waiting.
  ASSERT_EQ(::write(input[1], "IMD garbage\x1a", 12), 12);
  ::close(input[1]);
  EXPECT_TRUE(WIFEXITED(decoder.Wait()));
}

// Names libdsk gives its working files, where it would put them.
std::set<fs::path> WorkingFilesLeft() {
  // A folder that cannot be read adds nothing, because the error code takes the place of an
  // exception.
  std::set<fs::path> left;
  for (const fs::path& folder : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
      if (entry.path().filename().string().rfind("libdsk", 0) == 0) left.insert(entry.path());
    }
  }
  return left;
}

// An advanced TeleDisk file, which libdsk unpacks into a working file, decoded whole, cut
// short at any moment, and damaged in many ways: nothing stays behind.
TEST(DecoderConfinement, NoWorkingFileOutlivesTheDecoderHoweverItEnds) {
  DisketteImage raw("-f 1440");
  raw.Add("README.TXT", "read me\r\n");
  TempFolder files;
  Transcribe(raw.Path(), "tele", files / "PLAIN.TD0");
  PackTeleDisk(files / "PLAIN.TD0", files / "PACKED.TD0");
  const std::string packed = Bytes(files / "PACKED.TD0");
  // Taken before any decoding, so that files other programs left there do not count against the
  // decoder.
  const std::set<fs::path> before = WorkingFilesLeft();

  // The undamaged file must decode first, or the trials below would say nothing about unpacking.
  // 1440 x 1024 gives the 1474560 bytes.
  std::optional<SectorImage> whole = DecodeDiskImageFile(
      std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()));
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->bytes.size(), 1474560u);

  const int input = MemoryFileOf(packed);
  // The delays spread the kills over the decoder's run; at 0 it may not even have reached its
  // exec. SIGKILL cannot be caught, so the process gets no chance to clean up after itself.
  for (const int microseconds : {0, 200, 500, 1000, 2000, 5000}) {
    SCOPED_TRACE(microseconds);
    Started decoder(DecodingProgram(), {}, input);
    std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    ::kill(decoder.Pid(), SIGKILL);
    decoder.Wait();
  }
  ::close(input);

  // A fixed seed makes each run damage the files in the same way, so a failure can be repeated.
  std::mt19937 random(28);
  for (int file = 0; file < 200; ++file) {
    std::string mutated = packed;
    for (int change = std::uniform_int_distribution<>(1, 8)(random); change > 0; --change) {
      // Starts at 2 to keep the TeleDisk signature in the first two bytes; otherwise the file
      // could be taken for no image at all and never reach the unpacking.
      const std::size_t at =
          std::uniform_int_distribution<std::size_t>(2, mutated.size() - 1)(random);
      mutated[at] = static_cast<char>(random());
    }
    // Damage may go unnoticed, so a normal return is accepted as well as a fat::Error, provided
    // its fault is not kUnreadable.
    try {
      DecodeDiskImageFile(
          std::span(reinterpret_cast<const std::uint8_t*>(mutated.data()), mutated.size()));
    } catch (const fat::Error& error) {
      EXPECT_NE(error.fault(), fat::Fault::kUnreadable) << error.what();
    }
  }
  EXPECT_EQ(WorkingFilesLeft(), before);
}

// A decoder that sends back the header given, followed by so many zero bytes.
void WriteFakeDecoder(const fs::path& script, const ResultHeader& header, std::uint64_t rest) {
  // The header's bytes are spelled as octal escapes, because a shell script cannot hold zero bytes
  // in its text. Three digits each time keep an escape from running into the next: the bytes 0 and
  // 2 become \000\002. The script sends them on descriptor 4.
  std::string octal;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&header);
  for (std::size_t i = 0; i < sizeof header; ++i) {
    char code[8];
    std::snprintf(code, sizeof code, "\\%03o", bytes[i]);
    octal += code;
  }
  // The stream is a temporary and closes at the end of this statement, so the script is complete
  // before anything runs it.
  std::ofstream(script) << "#!/bin/sh\nprintf '" << octal << "' >&4\nhead -c " << rest
                        << " /dev/zero >&4\nexit 0\n";
  fs::permissions(script, fs::perms::owner_all);
}

// Each case has a fake decoder send a header with a chosen number of bytes behind it. A believed
// result for 4 sectors has 4 x 4 bytes of sector list and 4 x 512 of data, 2064 in all. The other
// cases break one of the numbers each.
TEST(DecodingProcess, AResultWhoseNumbersDoNotAddUpIsADamagedDiskette) {
  struct Case {
    std::string what;
    ResultHeader header;
    std::uint64_t rest;  // bytes after the header
    bool believed;
  };
  // The wrapping cases reach 2^64 exactly: sectors of 2^31 bytes times 2^33 of them, and 4 list
  // bytes times 2^62 sectors. Both products are 0 in 64 bits, so a size check done after
  // multiplying could be satisfied by a short file.
  const Case cases[] = {
      {"a sane result", {kDecoded, 0, 512, 0, 4}, 4 * 4 + 4 * 512, true},
      {"sectors times size wrapping to 0", {kDecoded, 0, 1u << 31, 0, 1ull << 33}, 64, false},
      {"a list that wraps", {kDecoded, 0, 512, 0, 1ull << 62}, 64, false},
      {"no sector size", {kDecoded, 0, 0, 0, 4}, 64, false},
      {"a size no sector has", {kDecoded, 0, 500, 0, 4}, 4 * 4 + 4 * 500, false},
      {"no sector", {kDecoded, 0, 512, 0, 0}, 0, false},
      {"more unreadable sectors than sectors", {kDecoded, 0, 512, 5, 4}, 4 * 4 + 4 * 512, false},
      {"a file shorter than it says", {kDecoded, 0, 512, 0, 4}, 4 * 4 + 3 * 512, false},
      {"a file longer than it says", {kDecoded, 0, 512, 0, 4}, 4 * 4 + 5 * 512, false},
      {"a driver that is none", {kDecoded, 7, 512, 0, 4}, 4 * 4 + 4 * 512, false},
      {"an image past the largest", {kDecoded, 0, 8192, 0, (kLargestImage / 8192) + 1}, 64, false},
      {"an outcome that is none", {77, 0, 512, 0, 4}, 4 * 4 + 4 * 512, false},
  };
  TempFolder folder;
  const int input = MemoryFileOf("IMD 1.18");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path fake = folder / "fake-decoder";
    WriteFakeDecoder(fake, c.header, c.rest);
    try {
      const std::optional<SectorImage> image = DecodeInProcess(fake.string(), input);
      // Reached only when nothing was thrown, so it fails for a bad result that was accepted; the
      // catch below covers a good one that was refused.
      ASSERT_TRUE(c.believed);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->bytes.size(), 4u * 512);
    } catch (const fat::Error& error) {
      EXPECT_FALSE(c.believed) << error.what();
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged);
    }
  }
  ::close(input);
}

// The unreadable sectors a result lists: each a sector of the image, once, in order.
TEST(DecodingProcess, AListOfUnreadableSectorsThatIsNoneIsADamagedDiskette) {
  TempFolder folder;
  const int input = MemoryFileOf("IMD 1.18");
  struct Case {
    std::vector<std::uint32_t> listed;
    bool believed;
  };
  // The image has sectors 0 to 3, so 4 is the first number outside it; the last two cases repeat a
  // sector and go backwards.
  const Case cases[] = {{{1, 3}, true}, {{4}, false}, {{2, 2}, false}, {{3, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed.size());
    // The list area always has room for all 4 sectors, 16 bytes, however few are listed. The slots
    // behind the listed ones stay zero, and the count in the header says how many are meant.
    std::string result(sizeof(ResultHeader) + 4 * 4 + 4 * 512, '\0');
    const ResultHeader header{kDecoded, 0, 512, static_cast<std::uint32_t>(c.listed.size()), 4};
    std::memcpy(result.data(), &header, sizeof header);
    std::memcpy(result.data() + sizeof header, c.listed.data(), c.listed.size() * 4);
    folder.Write("result", result);
    std::ofstream(folder / "fake-decoder")
        << "#!/bin/sh\ncat " << (folder / "result").string() << " >&4\n";
    fs::permissions(folder / "fake-decoder", fs::perms::owner_all);
    try {
      const std::optional<SectorImage> image =
          DecodeInProcess((folder / "fake-decoder").string(), input);
      EXPECT_TRUE(c.believed);
      ASSERT_TRUE(image);
      EXPECT_EQ(image->unreadableSectors, c.listed);
    } catch (const fat::Error& error) {
      EXPECT_FALSE(c.believed) << error.what();
    }
  }
  ::close(input);
}

}  // namespace
}  // namespace kestovar::archive
