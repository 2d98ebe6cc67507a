// A process confined as the decoding process confines itself, which then tries the one thing
// its argument names, as code a hostile file ran would: it exits 0 when what it tried was
// done, 1 when it was refused without ending the process, 3 when it was not confined.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

#include "archive/decoder/confinement.h"
#include "archive/decoding_protocol.h"

namespace {

using namespace kestovar::archive::decoding;

bool Try(std::string_view what) {
  if (what == "nothing") return true;
  if (what == "read input") {
    char byte = 0;
    return ::pread(kInputFd, &byte, 1, 0) == 1;
  }
  if (what == "write result") return ::pwrite(kResultFd, "x", 1, 0) == 1;
  if (what == "memory file") return ::memfd_create("trial", MFD_CLOEXEC) >= 0;
  if (what == "open a path") return ::open("/etc/hostname", O_RDONLY) >= 0;
  if (what == "look at a path") {
    struct stat status {};
    return ::stat("/etc/hostname", &status) == 0;
  }
  if (what == "write a file") {
    return ::open("/tmp/kestovar-trial", O_WRONLY | O_CREAT | O_TRUNC, 0600) >= 0;
  }
  if (what == "connect a socket") {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(80);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  if (what == "run a program") {
    char* const arguments[] = {const_cast<char*>("true"), nullptr};
    return ::execv("/bin/true", arguments) == 0;
  }
  if (what == "start a process") return ::fork() >= 0;
  if (what == "executable memory") {
    return ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS,
                  -1, 0) != MAP_FAILED;
  }
  if (what == "a huge result") return ::ftruncate(kResultFd, off_t{1} << 32) == 0;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  if (!ConfineDecoding()) return 3;
  ::_exit(Try(argv[1]) ? 0 : 1);
}
