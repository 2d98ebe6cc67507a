// The parameter file as any bytes: start-up loads it, derives the printer settings and shows
// the first screens, whatever the file holds.
#include <cstddef>
#include <cstdint>

#include "control/program_entry.h"
#include "control/program_state.h"
#include "fuzz_host.h"
#include "platform/platform.h"
#include "ui/program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  // Two keys: past the credits (or into the drive-letter field when the file is refused) and
  // on into the main menu's first pass, which reads the parameters' numbers.
  fuzz::Machine host(2);
  host.drive.files["INITIAL2"] = fuzz::AsBytes(data, size);
  Platform platform(host.Services());
  Program program(platform);
  ProgramState state;
  try {
    RunProgram(program, state);
  } catch (const fuzz::KeysUsedUp&) {
  } catch (const ProgramEnd&) {
  }
  return 0;
}
