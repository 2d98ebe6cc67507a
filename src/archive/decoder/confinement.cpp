#include "archive/decoder/confinement.h"

#include <fcntl.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <memory>

#include "archive/decoding_protocol.h"

namespace kestovar::archive::decoding {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressChecks = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressChecks = true;
#else
constexpr bool kAddressChecks = false;
#endif
#else
constexpr bool kAddressChecks = false;
#endif

// Far above what any diskette needs; a file that makes libdsk want more is damaged.
constexpr rlim_t kLargestAddressSpace = 1ull << 30;
// A diskette decodes in milliseconds; a file that keeps libdsk busy longer is damaged.
constexpr rlim_t kLongestProcessorSeconds = 5;
// The result of the largest image, with its list of sectors, fits.
constexpr rlim_t kLargestFileSize = kLargestImage + kLargestImage / 32 + (1u << 20);
constexpr rlim_t kMostDescriptors = 16;

bool Limit(int resource, rlim_t most) {
  const rlimit limit{most, most};
  return ::setrlimit(resource, &limit) == 0;
}

bool SetLimits() {
  // The address checker reserves its shadow memory far beyond any limit at start.
  if (!kAddressChecks && !Limit(RLIMIT_AS, kLargestAddressSpace)) return false;
  return Limit(RLIMIT_CPU, kLongestProcessorSeconds) && Limit(RLIMIT_FSIZE, kLargestFileSize) &&
         Limit(RLIMIT_NOFILE, kMostDescriptors) && Limit(RLIMIT_CORE, 0);
}

struct FilterRelease {
  void operator()(scmp_filter_ctx filter) const { seccomp_release(filter); }
};

bool Allow(scmp_filter_ctx filter, int call) {
  return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
}

// Allowed when the argument, masked, is the value.
bool AllowWhen(scmp_filter_ctx filter, int call, unsigned argument, scmp_datum_t mask,
               scmp_datum_t value) {
  scmp_arg_cmp compare{};
  compare.arg = argument;
  compare.op = SCMP_CMP_MASKED_EQ;
  compare.datum_a = mask;
  compare.datum_b = value;
  return seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, 1, &compare) == 0;
}

// Memory that is never made executable: injected code has nowhere to run.
bool AllowWithoutExecution(scmp_filter_ctx filter, int call) {
  return AllowWhen(filter, call, 2, PROT_EXEC, 0);
}

bool LoadFilter() {
  const std::unique_ptr<void, FilterRelease> filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
  if (!filter) return false;
  scmp_filter_ctx f = filter.get();
  // Descriptors it holds: its input, its result, its pipe, its standard streams and the files
  // in memory it makes; it can open no other.
  for (const int call :
       {SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(readv), SCMP_SYS(write), SCMP_SYS(pwrite64),
        SCMP_SYS(writev), SCMP_SYS(lseek), SCMP_SYS(close), SCMP_SYS(fstat), SCMP_SYS(fcntl),
        SCMP_SYS(dup), SCMP_SYS(ftruncate), SCMP_SYS(memfd_create)}) {
    if (!Allow(f, call)) return false;
  }
  // The C library's fstat names a path, which the filter cannot see: it fails, and the
  // stream it was asked for takes the default buffer. libdsk's stat is served by fstat.
  if (seccomp_rule_add(f, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(newfstatat), 0) != 0) return false;
  // The C library asks whether a stream is a terminal.
  if (!AllowWhen(f, SCMP_SYS(ioctl), 1, ~scmp_datum_t{0}, TCGETS)) return false;
  for (const int call :
       {SCMP_SYS(brk), SCMP_SYS(munmap), SCMP_SYS(mremap), SCMP_SYS(madvise), SCMP_SYS(getrandom),
        SCMP_SYS(clock_gettime), SCMP_SYS(getuid),
        // The C++ runtime's once-only initialisations, in its own memory.
        SCMP_SYS(futex), SCMP_SYS(exit), SCMP_SYS(exit_group), SCMP_SYS(rt_sigreturn)}) {
    if (!Allow(f, call)) return false;
  }
  if (kAddressChecks) {
    // What the address checker itself does in a confined process.
    for (const int call : {SCMP_SYS(sigaltstack), SCMP_SYS(gettid), SCMP_SYS(getpid),
                           SCMP_SYS(sched_yield), SCMP_SYS(rt_sigprocmask)}) {
      if (!Allow(f, call)) return false;
    }
  }
  return AllowWithoutExecution(f, SCMP_SYS(mmap)) && AllowWithoutExecution(f, SCMP_SYS(mprotect)) &&
         seccomp_load(f) == 0;
}

}  // namespace

bool ConfineDecoding() {
  // The spawner closes the rest; a process started otherwise keeps no more either.
  if (::close_range(kRunningFd + 1, ~0u, 0) != 0) return false;
  // The time zone is read now: libdsk may ask for the local time, and no file opens later.
  ::tzset();
  return SetLimits() && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && LoadFilter();
}

}  // namespace kestovar::archive::decoding
