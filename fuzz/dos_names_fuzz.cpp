// Host file names as any bytes: each gets a distinct short name that DOS accepts, or none,
// and a name typed at the program is accepted or refused, never more.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/drives/dos_names.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestovar;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    ParseDosName(input);
  } catch (const HostFailure&) {
  }

  std::vector<std::string> hostNames;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('/', start), input.size());
    hostNames.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const std::vector<std::string> shortNames = ShortNames(hostNames);
  if (shortNames.size() != hostNames.size()) __builtin_trap();
  std::set<std::string> seen;
  for (const std::string& name : shortNames) {
    if (name.empty()) continue;
    if (!seen.insert(name).second) __builtin_trap();
    const DosName parsed = ParseDosName(name);  // a short name DOS refuses is a crash here
    if (parsed.drive || parsed.name != name) __builtin_trap();
    const DirectoryEntry fields = DirectoryFields(name);
    if (fields.name.size() != 8 || fields.extension.size() != 3) __builtin_trap();
  }
  return 0;
}
