// A help screen file as any bytes, loaded into the colour and the monochrome display.
#include <cstddef>
#include <cstdint>

#include "fuzz_host.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  fuzz::Machine host(0);
  host.drive.files["F01.HLP"] = fuzz::AsBytes(data, size);
  for (const int segment : {Platform::kColourSegment, Platform::kMonochromeSegment}) {
    Platform platform(host.Services());
    try {
      platform.LoadScreenImage("F01.HLP", segment);
    } catch (const ProgramEnd&) {
      // A file the loader refuses ends the program with its failure, as it should.
    }
  }
  return 0;
}
